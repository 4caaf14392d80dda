#!/usr/bin/env bash
# The word book in a real window under Xvfb, driven as a person would: type
# a sentence into the reading memo, click its word, right-click the popup's
# text, pick "単語帳を保存…" from the menu, accept the save dialog, and find
# the word with its sentence in the saved file, only the clicked one of its
# two occurrences marked.
# usage: wordbook-xvfb.sh PATH-TO-yomitor-plain PATH-TO-yomitor-cli WORK-FOLDER [MENU-SCREENSHOT.png]
set -euo pipefail
program=$1
cli=$2
work=$3
shot=${4:-}
rm -rf "$work" && mkdir -p "$work/qmtDICDATA"
cp "$program" "$work/yomitor-plain"
printf 'fld1,fld2\r\ncat,ねこ\r\n' >"$work/qmtDICDATA/qmtDICEJ.txt"
printf 'fld1,fld2\r\ncat,a small feline\r\n' >"$work/qmtDICDATA/qmtDICEE.txt"
"$cli" rebuild "$work" >/dev/null
# Window at 0, 0, 720 x 500; the history on.
printf '0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n1\r\n' >"$work/APPST.txt"
export HOME=$work   # the save dialog proposes ~/wordbook.txt

. "$(dirname "$0")/xvfb-program.sh"
StartXvfb "$work"

fail() { echo "wordbook-xvfb: $*"; import -window root "$work/failed.png" 2>/dev/null || true; cat "$work/app.log"; exit 1; }
# Waits for a window whose title matches, by default up to a minute (CI
# runs many tests at once); prints its id.
wait_window() {
  for _ in $(seq "${2:-600}"); do
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

"$work/yomitor-plain" >"$work/app.log" 2>&1 &
app=$!
form1=$(wait_window '^Form1$') || fail "the main window did not appear"
sleep 0.5
# Type into the reading memo (at 10, 40), then click right of the text on
# its first line: the caret lands right after the second "cat".
xdotool mousemove --window "$form1" 60 60 click 1
xdotool type --delay 20 "The cat and the cat"
sleep 0.3
form2=""
for _ in $(seq 20); do
  xdotool mousemove --window "$form1" 600 52 click 1
  form2=$(wait_window '^Form2$' 50) && break
done
[ -n "$form2" ] || fail "the popup did not appear after the click on the word"

# The popup's text at 8, 24 inside the popup: right-click opens its menu;
# Up selects its last entry, the word book. Under load the keys may come
# before the menu: try again, after Escape has closed whatever the keys did
# open (a menu, a dialog), so that no try's keys land in the next one's.
dialog=""
tries=0
for _ in $(seq 10); do
  tries=$((tries + 1))
  xdotool mousemove --window "$form2" 100 100 click 3
  sleep 1
  [ -n "$shot" ] && import -window root "$shot"
  xdotool key Up Return
  dialog=$(wait_window '単語帳を保存' 100) && break
  xdotool key Escape
  sleep 0.5
done
[ -n "$dialog" ] || fail "the save dialog did not appear"
sleep 0.5
xdotool key Return
for _ in $(seq 100); do [ -s "$work/wordbook.txt" ] && break; sleep 0.1; done
[ -s "$work/wordbook.txt" ] || fail "no word book was saved"

head -n1 "$work/wordbook.txt" | grep -qx '#separator:tab' || fail "not Anki's header: $(head -n1 "$work/wordbook.txt")"
grep -q $'^cat\t\t' "$work/wordbook.txt" || fail "the word is not in the word book"
grep -q 'The cat and the <b>cat</b>' "$work/wordbook.txt" ||
  fail "the sentence with the clicked cat marked is not in the word book: $(tail -n1 "$work/wordbook.txt")"
# A try's stray keys may have made a folder in the dialog: take it away.
stray=$(find "$work" -maxdepth 1 -name 'New Folder*' | wc -l)
find "$work" -maxdepth 1 -name 'New Folder*' -exec rm -rf {} +
echo "wordbook-xvfb: word clicked, menu used ($tries tries, $stray stray folders removed), word book saved with its sentence"

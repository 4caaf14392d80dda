#!/usr/bin/env bash
# The installed voice edition as a user of a plain window manager meets it:
# under Xvfb with openbox (no desktop, so xdg-open works in its generic
# mode), the user makes Yomitor the default for text files with xdg-mime,
# opens a text file with xdg-open, clicks a word with the history on, and
# closes the window with 終了. Run by scripts/package-smoke as an ordinary
# user, after the package is installed.
# usage: installed-xvfb.sh WORK-FOLDER PROGRAM-FOLDER [SCREENSHOT.png]
#   PROGRAM-FOLDER: the user's folder of the voice edition, where the
#   settings are written and the history is stored.
set -euo pipefail
work=$1
folder=$2
shot=${3:-}
rm -rf "$work" && mkdir -p "$work" "$folder"
printf 'The cat\n' >"$work/story.txt"
# Window at 0, 0, 720 x 500; the history on.
printf '0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n1\r\n' >"$folder/APPST.txt"

. "$(dirname "$0")/xvfb-program.sh"
StartXvfb "$work"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION
StartOpenbox "$work" || { echo "installed-xvfb: openbox did not start"; exit 1; }

fail() { echo "installed-xvfb: $*"; import -window root "$work/failed.png" 2>/dev/null || true; cat "$work/app.log" 2>/dev/null; exit 1; }
wait_window() {  # a visible window whose title matches $1, within a minute
  for _ in $(seq 600); do
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

xdg-mime default yomitor.desktop text/plain
[ "$(xdg-mime query default text/plain)" = yomitor.desktop ] || fail "xdg-mime default was not taken"
xdg-open "$work/story.txt" >"$work/app.log" 2>&1 &
form1=$(wait_window '^story\.txt$') || fail "xdg-open did not open the file in Yomitor"
app=$(xdotool getwindowpid "$form1")
sleep 0.5
# Right of the text on its first line: the caret lands after "cat".
form2=""
for _ in $(seq 20); do
  xdotool mousemove --window "$form1" 600 52 click 1
  form2=$(wait_window '^Form2$' 50) && break
done
[ -n "$form2" ] || fail "the popup did not appear after the click on the word"
[ -n "$shot" ] && import -window root "$shot"

# 終了 at Panel1's 272 + 389, 6 + 1 in a window 720 wide.
for _ in $(seq 30); do
  xdotool mousemove --window "$form1" $((272 + 389 + 20)) 20 click 1 2>/dev/null || true
  for _ in $(seq 20); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null || break
done
kill -0 "$app" 2>/dev/null && fail "the program did not end after 終了"
app=""
[ -s "$folder/shdic" ] || fail "no history was stored in $folder"
echo "installed-xvfb: xdg-open opened story.txt in Yomitor on openbox, a word looked up and stored, 終了 closed it"

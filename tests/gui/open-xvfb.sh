#!/usr/bin/env bash
# Opens a document in the real voice edition under Xvfb with "yomitor FILE":
# the caption shows the name, the memo the text (read back through the
# clipboard), and the close records the document's folder. (A drop is tested
# through Qt's drop events in the offscreen window tests: a drag from another
# Qt program under this Xvfb reaches the window's drag enter and move, but
# Qt 6.4 delivers no drop event for XdndDrop there, and xdotool speaks no XDND.)
# usage: open-xvfb.sh PATH-TO-yomitor PATH-TO-xvfb_helper WORK-FOLDER [SCREENSHOT.png]
set -euo pipefail
program=$1
helper=$2
work=$3
shot=${4:-}
rm -rf "$work" && mkdir -p "$work/docs"
cp "$program" "$work/yomitor"
printf 'Once upon a time there was a reader.\n日本語の行です。\nThe end.\n' >"$work/docs/story.txt"

. "$(dirname "$0")/xvfb-program.sh"
StartXvfb "$work"

wait_for_title() {  # a window whose title is exactly $1, within a minute
  local id=""
  for _ in $(seq 600); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

"$work/yomitor" "$work/docs/story.txt" >"$work/app.log" 2>&1 &
app=$!
window=$(wait_for_title 'story\.txt') ||
  { echo "open-xvfb: no window titled story.txt"; cat "$work/app.log"; exit 1; }
sleep 0.5
[ -n "$shot" ] && import -window root "$shot"

# Click below the text (no word there, so no lookup), select all, copy.
expected=$'Once upon a time there was a reader.\n日本語の行です。\nThe end.\n'
memo=""
for _ in $(seq 20); do
  xdotool mousemove --window "$window" 600 900 click 1 key ctrl+a key ctrl+c 2>/dev/null || true
  sleep 0.3
  memo=$("$helper" clipboard; echo x)
  memo=${memo%x}
  [ "$memo" = "$expected" ] && break
done
if [ "$memo" != "$expected" ]; then
  echo "open-xvfb: the memo holds something else:"; printf '%s' "$memo" | od -c | head; exit 1
fi

# 終了 sits at 822 + 389 + 20, 20 as in the smoke test; the program ends.
for _ in $(seq 30); do
  xdotool mousemove --window "$window" $((822 + 389 + 20)) 20 click 1 2>/dev/null || true
  for _ in $(seq 20); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  kill -0 $app 2>/dev/null || break
done
if kill -0 $app 2>/dev/null; then echo "open-xvfb: the program did not end after 終了"; exit 1; fi
wait $app || { echo "open-xvfb: the program failed"; cat "$work/app.log"; exit 1; }
app=""
[ "$(cat "$work/INIDIR.txt")" = "$work/docs" ] || { echo "open-xvfb: INIDIR.txt not recorded"; exit 1; }
# After "--" a name that looks like one of the toolkit's options is a
# document's, and the toolkit never sees it.
printf 'Reversed?\n' >"$work/docs/-reverse"
(cd "$work/docs" && exec "$work/yomitor" -- -reverse) >"$work/app.log" 2>&1 &
app=$!
window=$(wait_for_title '-reverse') ||
  { echo "open-xvfb: yomitor -- -reverse opened no document"; cat "$work/app.log"; exit 1; }
kill $app && wait $app 2>/dev/null || true
app=""
echo "open-xvfb: yomitor FILE showed its name and its text; yomitor -- -reverse opened -reverse"

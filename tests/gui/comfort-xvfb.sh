#!/usr/bin/env bash
# Runs the real voice edition in a real window under Xvfb and drives it with
# xdotool as a reader would: Ctrl+O opens a long text through the file
# dialog, Page Down pages it exactly as "次頁↓" does (screenshots compared),
# a click on a word shows the popup, and a drag on the popup's black frame
# moves it and keeps the new place in POPUPST.txt.
# usage: comfort-xvfb.sh PATH-TO-yomitor PATH-TO-yomitor-cli WORK-FOLDER
set -euo pipefail
program=$1
cli=$2
work=$3
rm -rf "$work" && mkdir -p "$work/app/qmtDICDATA"
app_dir="$work/app"
cp "$program" "$app_dir/yomitor"
fail() { echo "comfort: $*"; [ -f "$work/app.log" ] && cat "$work/app.log"; exit 1; }

# A dictionary with the one word the test clicks, and a text of 400 lines
# that all begin with it.
printf 'fld1,fld2\nreading,読むこと\n' >"$app_dir/qmtDICDATA/qmtDICEJ.txt"
"$cli" rebuild "$app_dir" >/dev/null
for i in $(seq -w 1 400); do echo "reading line $i of a long text"; done >"$work/story.txt"
printf '0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n0\r\n' >"$app_dir/APPST.txt"

. "$(dirname "$0")/xvfb-program.sh"
StartXvfb "$work"

# Waits up to TENTHS tenths of a second for a visible window whose title
# matches; prints its id.
eventually_window() {
  local id=""
  for _ in $(seq "$2"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Up to a minute: CI runs many tests at once.
window_named() { eventually_window "$1" 600; }
# The memo's text area, clear of the caret at the start of a line.
memo_shot() { import -window root -crop 600x340+40+50 "$work/$1.png"; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = "0" ]; }
position_of() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'; }
# Retries a check for up to a minute: the window may be slow to repaint on a
# loaded machine, and only what it finally shows counts.
eventually() {
  for _ in $(seq 600); do "$@" && return 0; sleep 0.1; done
  return 1
}
shot_same() { memo_shot "$1"; same "$1" "$2"; }
# A screenshot of the memo once two in a row agree: the window has settled.
settled() { memo_shot "$1"; sleep 0.2; memo_shot "$1.again"; same "$1" "$1.again"; }
shot_differs() { memo_shot "$1"; ! same "$1" "$2"; }
at() { [ "$(position_of "$1")" = "$2" ]; }
kept() { [ "$(cat "$app_dir/POPUPST.txt" 2>/dev/null; echo x)" = "$1"x ]; }

"$app_dir/yomitor" >"$work/app.log" 2>&1 &
app=$!
main=$(window_named '^Form1$') || fail "the main window did not appear"

# Ctrl+O: the open dialog takes a path and Return. A click on the window's
# own background (left of Panel2) makes it the active window first. Under
# load a key may come before a window takes input: the whole step is tried
# again, after Escape has closed whatever dialog it left open.
open_story() {
  xdotool mousemove --window "$main" 100 470 click 1
  xdotool key ctrl+o
  local dialog
  dialog=$(eventually_window '^Open$' 100) || return 1
  for _ in $(seq 100); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && break; sleep 0.1; done
  sleep 0.5
  xdotool type --delay 5 "$work/story.txt"
  xdotool key Return
  eventually_window '^story\.txt$' 100 >/dev/null && return 0
  xdotool key Escape Escape
  return 1
}
opened=""
for _ in $(seq 5); do open_story && { opened=yes; break; }; done
[ -n "$opened" ] || fail "Ctrl+O did not open the text"

# Back to the main window by a click on its background, and Page Down.
xdotool mousemove --window "$main" 100 470 click 1
eventually settled top || fail "the window does not settle"
xdotool key Next   # Page Down
eventually shot_differs paged top || fail "Page Down did not move the text"
eventually settled paged || fail "the window does not settle"
# "↑前頁" (Panel2 at 250, 445; the button at 358, 2) goes back to the top,
# "次頁↓" (at 408, 2) to the very page Page Down showed.
xdotool mousemove --window "$main" $((250 + 358 + 22)) $((445 + 2 + 9)) click 1
eventually shot_same back top || fail "↑前頁 did not go back to where Page Down started"
xdotool mousemove --window "$main" $((250 + 408 + 22)) $((445 + 2 + 9)) click 1
eventually shot_same button paged || fail "Page Down and 次頁↓ show different pages"

# A click on "reading" at the start of a line shows the popup at its first place.
xdotool mousemove --window "$main" 30 $((40 + 60)) click 1
popup=$(window_named '^Form2$') || fail "a click on a word did not show the popup"
eventually at "$popup" "343 178" || fail "the popup opened at $(position_of "$popup")"

# Drag its black frame (60, 12 inside it) by 150, 200: it moves, and the place is kept.
xdotool mousemove 403 190 mousedown 1
for step in $(seq 1 10); do xdotool mousemove $((403 + step * 15)) $((190 + step * 20)); sleep 0.05; done
xdotool mouseup 1
eventually at "$popup" "493 378" || fail "the drag left the popup at $(position_of "$popup")"
eventually kept $'493\r\n378\r\n297\r\n214\r\n' ||
  fail "POPUPST.txt holds: $(od -c "$app_dir/POPUPST.txt" 2>&1 | head -3)"
# A click on the frame without moving leaves it where it is.
xdotool mousemove 553 390 click 1
sleep 0.3
[ "$(position_of "$popup")" = "493 378" ] || fail "a click moved the popup"

kill $app
wait $app 2>/dev/null || true
app=""
echo "comfort: Ctrl+O opened, Page Down paged as 次頁↓, the popup dragged and its place kept"

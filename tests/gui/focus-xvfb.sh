#!/usr/bin/env bash
# The popup and the keyboard in a real window under Xvfb with a window
# manager (openbox), where activation is real: a click on a word shows the
# popup but leaves the main window active, so Page Down still pages the
# text; a click into the popup then makes the popup the active window.
# usage: focus-xvfb.sh PATH-TO-yomitor-plain PATH-TO-yomitor-cli WORK-FOLDER
set -euo pipefail
program=$1
cli=$2
work=$3
rm -rf "$work" && mkdir -p "$work/app/qmtDICDATA"
app_dir="$work/app"
cp "$program" "$app_dir/yomitor-plain"
fail() { echo "focus: $*"; [ -f "$work/app.log" ] && cat "$work/app.log"; exit 1; }

printf 'fld1,fld2\nreading,読むこと\n' >"$app_dir/qmtDICDATA/qmtDICEJ.txt"
"$cli" rebuild "$app_dir" >/dev/null
for i in $(seq -w 1 400); do echo "reading line $i of a long text"; done >"$work/story.txt"
printf '0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n0\r\n' >"$app_dir/APPST.txt"

. "$(dirname "$0")/xvfb-program.sh"
StartXvfb "$work"
export LANG=C.UTF-8
StartOpenbox "$work" || fail "openbox did not start"

eventually() {
  for _ in $(seq 600); do "$@" && return 0; sleep 0.1; done
  return 1
}
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
memo_shot() { import -window "$main" -crop 560x300+20+60 "$work/$1.png"; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = "0" ]; }
settled() { memo_shot "$1"; sleep 0.2; memo_shot "$1.again"; same "$1" "$1.again"; }
shot_differs() { memo_shot "$1"; ! same "$1" "$2"; }

"$app_dir/yomitor-plain" "$work/story.txt" >"$work/app.log" 2>&1 &
app=$!
eventually visible_window '^story\.txt$' >/dev/null || fail "the document did not open"
main=$(visible_window '^story\.txt$')
eventually active_is "$main" || fail "the main window is not active at start"

# A click on "reading" at the start of the third line (the window manager's
# frame does not count in window coordinates).
xdotool mousemove --window "$main" 30 $((40 + 40)) click 1
eventually visible_window '^Form2$' >/dev/null || fail "a click on a word did not show the popup"
popup=$(visible_window '^Form2$')
sleep 0.5
active_is "$main" || fail "the popup took the focus: active window $(xdotool getactivewindow)"

# The keyboard is still the reader's: Page Down pages the text.
eventually settled before || fail "the window does not settle"
xdotool key Next
eventually shot_differs after before || fail "Page Down did nothing after the click"

# A click into the popup's memo makes it the active window.
xdotool mousemove --window "$popup" 100 100 click 1
eventually active_is "$popup" || fail "a click into the popup did not give it the focus"

echo "focus: the popup showed without the focus, Page Down paged, a click into it focused it"

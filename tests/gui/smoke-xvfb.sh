#!/usr/bin/env bash
# Runs the real voice edition in a real window under Xvfb, checks that it
# carries its icon (_NET_WM_ICON), clicks "終了" with xdotool and checks
# that the close step wrote the settings file.
# usage: smoke-xvfb.sh PATH-TO-yomitor WORK-FOLDER [SCREENSHOT.png]
# With SMOKE_PROGRAM_FOLDER set, the program runs where it is installed and
# the settings are looked for in that folder (an installed package keeps
# them in the user's folder); otherwise it is copied into WORK-FOLDER, since
# every file the program keeps lies beside it.
set -euo pipefail
program=$1
work=$2
shot=${3:-}
rm -rf "$work" && mkdir -p "$work"
if [ -n "${SMOKE_PROGRAM_FOLDER:-}" ]; then
  folder=$SMOKE_PROGRAM_FOLDER
  run=$program
else
  folder=$work
  run=$work/yomitor
  cp "$program" "$run"
fi

. "$(dirname "$0")/xvfb-program.sh"
StartUnderXvfb "$work" "$run" || { echo "smoke: see above"; exit 1; }
[ -n "$shot" ] && import -window root "$shot"

# The icon a task bar or window list shows: 128 x 128 pixels from data/yomitor.png.
icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | head -c 200 || true)
case $icon in
  *"Icon (128 x 128)"*) ;;
  *) echo "smoke: the window has no icon: ${icon:-nothing}"; exit 1 ;;
esac

# No settings file yet: the window opens at 0, 0 with the work width - 10, so
# Panel1 sits at 10 + (1270 - 28) - 430 = 822 and "終了" at 389, 1 inside it.
# Under load the first click may come before the window takes input: retry.
for _ in $(seq 30); do
  xdotool mousemove --window "$window" $((822 + 389 + 20)) $((6 + 1 + 13)) click 1 2>/dev/null || true
  for _ in $(seq 20); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  kill -0 $app 2>/dev/null || break
done
if kill -0 $app 2>/dev/null; then echo "smoke: the program did not end after 終了"; exit 1; fi
wait $app || { echo "smoke: the program failed"; cat "$work/app.log"; exit 1; }
app=""

expected=$'0\r\n0\r\n1270\r\n1014\r\n12\r\n0\r\n0\r\n0\r\n0\r\n'
actual=$(cat "$folder/APPST.txt"; echo x)
if [ "${actual%x}" != "$expected" ]; then
  echo "smoke: APPST.txt is not what the close should write:"; od -c "$folder/APPST.txt"; exit 1
fi
echo "smoke: window shown, 終了 clicked, settings written"

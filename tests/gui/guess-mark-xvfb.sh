#!/usr/bin/env bash
# What a person sees of the guess mark: the real voice edition in a real
# window under Xvfb, over a two-word dictionary ("cat", "da") rebuilt by
# yomitor-cli. A click on "dave" (found only as "da") must turn the popup's
# word field amber; a click on "cat" must turn it white again. The colour is
# read from screenshots taken with ImageMagick.
# usage: guess-mark-xvfb.sh PATH-TO-yomitor PATH-TO-yomitor-cli WORK-FOLDER
set -euo pipefail
program=$1
cli=$2
work=$3
rm -rf "$work" && mkdir -p "$work/qmtDICDATA"
cp "$program" "$work/yomitor"
printf 'fld1,fld2\r\n"cat","猫"\r\n"da","だ"\r\n' >"$work/qmtDICDATA/qmtDICEJ.txt"
printf '[qmtDICEJ.txt]\r\nColNameHeader=True\r\nFormat=CSVDelimited\r\nCharacterSet=65001\r\n' >"$work/qmtDICDATA/schema.ini"
"$cli" rebuild "$work/" >/dev/null

. "$(dirname "$0")/xvfb-program.sh"
StartUnderXvfb "$work"
xdotool mousemove --window "$window" 300 300 click 1
xdotool type --delay 20 "dave cat"

# The popup stands at 343, 178 (no window manager: outer and inner places are
# one); its word field at 88, 2, 130 x 20. A point in the field right of the word:
fieldX=$((343 + 88 + 120))
fieldY=$((178 + 2 + 10))
colourAfterClick() {  # colourAfterClick X: clicks the memo's first line at X, prints the field's colour
  local colour=""
  for _ in $(seq 50); do
    xdotool mousemove --window "$window" "$1" 50 click 1
    sleep 0.3
    import -window root "$work/shot.png"
    colour=$(convert "$work/shot.png" -format "%[hex:p{$fieldX,$fieldY}]" info:)
    [ "$colour" = "$2" ] && break
  done
  echo "$colour"
}
guess=$(colourAfterClick 25 FFD880)    # "dave"
cp "$work/shot.png" "$work/guess.png"
plain=$(colourAfterClick 72 FFFFFF)    # "cat"
[ "$guess" = FFD880 ] || { echo "guess mark: the field of \"dave\" is $guess, not amber FFD880"; exit 1; }
[ "$plain" = FFFFFF ] || { echo "guess mark: the field of \"cat\" is $plain, not white"; exit 1; }
echo "guess mark: amber for \"dave\" (found only as \"da\"), white for \"cat\""

#!/usr/bin/env bash
# Two real windows of the plain edition on one program folder under Xvfb, as
# a user gets them with a second click on the launcher: window A looks words
# up with the history on (a click on its memo for each), while window B is
# started and closed with "終了" again and again. Afterwards every word A
# looked up is in the history, no box was shown, and A still closes normally.
# usage: two-windows-xvfb.sh PATH-TO-yomitor-plain PATH-TO-yomitor-cli WORK-FOLDER
#        [STORES] [CLOSES]
set -euo pipefail
program=$1
cli=$2
work=$3
stores=${4:-200}
closes=${5:-50}
rm -rf "$work" && mkdir -p "$work/app/qmtDICDATA"
app=$work/app
cp "$program" "$app/yomitor-plain"   # every file the program keeps lies beside it

# A dictionary of words made of two or three letters, each its own entry.
words=()
for a in {a..z}; do for b in {a..z}; do for c in q x z; do words+=("$a$b$c"); done; done; done
{ echo "fld1,fld2"; for w in "${words[@]}"; do echo "$w,entry of $w"; done; } \
  >"$app/qmtDICDATA/qmtDICEJ.txt"
"$cli" rebuild "$app" >"$work/rebuild.log"

# A at 0, 0, 600 x 300, the history on; B (started later) at 650, 0.
settings() { printf '%s\r\n' "$1" 0 600 300 12 0 0 0 1 >"$app/APPST.txt"; }
settings 0

. "$(dirname "$0")/xvfb-program.sh"
StartXvfb "$work"
pids=()
trap 'kill $xvfb "${pids[@]}" 2>/dev/null || true' EXIT

fail() { echo "two windows: $*"; cat "$work"/*.log 2>/dev/null | tail -20; exit 1; }

# The Form1 windows now on the screen, one id a line.
forms() { xdotool search --name '^Form1$' 2>/dev/null || true; }

# Waits for a Form1 window that is not in the list given; prints its id.
new_form() {
  for _ in $(seq 600); do
    for id in $(forms); do
      case " $* " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
    done
    sleep 0.1
  done
  return 1
}

# Any window but the two forms and the popup is a box the program showed.
boxes() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r id; do
    name=$(xdotool getwindowname "$id" 2>/dev/null || true)
    case "$name" in Form1|Form2|'') ;; *) echo "$name" ;; esac
  done
}

"$app/yomitor-plain" >"$work/a.log" 2>&1 &
a=$!
pids+=("$a")
window_a=$(new_form) || fail "window A did not appear"
settings 650   # read by every B; A has read its own already

# The pointer and the keyboard are shared: each window's turn at them is
# taken under one lock.
lock=$work/xdotool.lock

# B: starts, waits for its window, closes it with 終了 (Panel1 sits at
# width - 448, 終了 at 389, 1 in it), waits for the process to end.
closer() {
  local done=0
  while [ "$done" -lt "$closes" ]; do
    # A new window takes the keyboard focus when it appears: B starts under
    # the lock, so A's typing never goes to B's window instead.
    exec 9>"$lock"
    flock 9
    "$app/yomitor-plain" >>"$work/b.log" 2>&1 &
    local b=$!
    local window_b
    window_b=$(new_form "$window_a") || { echo "B did not appear" >"$work/closer.failed"; return; }
    sleep 0.2
    flock -u 9
    exec 9>&-
    # Without a window manager the keyboard follows the pointer, and B lies
    # over A: until B's window is gone, A's clicks and keys would go to B.
    # So the click on 終了 and the wait for B's window to go are one turn.
    for _ in $(seq 50); do
      flock "$lock" bash -c "
        xdotool mousemove --window $window_b $((600 - 448 + 389 + 20)) 20 click 1 2>/dev/null
        for _ in \$(seq 100); do
          kill -0 $b 2>/dev/null || break
          xdotool search --onlyvisible --name '^Form1\$' 2>/dev/null | grep -qx $window_b || break
          sleep 0.1
        done" || true
      for _ in $(seq 20); do kill -0 "$b" 2>/dev/null || break; sleep 0.1; done
      kill -0 "$b" 2>/dev/null || break
    done
    if kill -0 "$b" 2>/dev/null; then echo "B did not close" >"$work/closer.failed"; return; fi
    wait "$b" || { echo "B failed" >"$work/closer.failed"; return; }
    done=$((done + 1))
    echo "$done" >"$work/closes"
  done
}
closer &
closer_pid=$!
pids+=("$closer_pid")

# A: one word a turn, and on until B has closed often enough. A click on
# the memo looks up the word on view (and stores it); then the next word
# replaces it.
type_word() {
  xdotool mousemove --window "$window_a" 19 50 click 1
  # A window of B that appeared on a loaded machine may have taken the
  # keyboard focus after the lock was released: A's keys go to A.
  xdotool windowfocus --sync "$window_a" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$1"
}
flock "$lock" bash -c "$(declare -f type_word); window_a=$window_a; type_word ${words[0]}"
looked_up=()
n=1
while [ "$n" -le "$stores" ] || [ "$(cat "$work/closes" 2>/dev/null || echo 0)" -lt "$closes" ]; do
  [ -e "$work/closer.failed" ] && fail "$(cat "$work/closer.failed")"
  [ "$n" -lt "${#words[@]}" ] || fail "ran out of words before B closed $closes times"
  flock "$lock" bash -c "$(declare -f type_word); window_a=$window_a; type_word ${words[$n]}"
  looked_up+=("${words[$((n - 1))]}")
  n=$((n + 1))
  [ -z "$(boxes)" ] || fail "a box appeared in turn $n: $(boxes)"
done
flock "$lock" xdotool mousemove --window "$window_a" 19 50 click 1
looked_up+=("${words[$((n - 1))]}")
wait "$closer_pid" || true
[ -e "$work/closer.failed" ] && fail "$(cat "$work/closer.failed")"
sleep 0.5
[ -z "$(boxes)" ] || fail "a box appeared: $(boxes)"

# A closes as the only one: its close compacts the history.
for _ in $(seq 30); do
  xdotool mousemove --window "$window_a" $((600 - 448 + 389 + 20)) 20 click 1 2>/dev/null || true
  for _ in $(seq 20); do kill -0 "$a" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$a" 2>/dev/null || break
done
kill -0 "$a" 2>/dev/null && fail "window A did not close"
wait "$a" || fail "window A failed"

"$cli" history --dir "$app" | cut -f2 | sort >"$work/stored"
printf '%s\n' "${looked_up[@]}" | sort -u >"$work/looked-up"
missing=$(comm -23 "$work/looked-up" "$work/stored" | wc -l)
echo "two windows: $(wc -l <"$work/looked-up") lookups stored by A while B closed" \
  "$(cat "$work/closes") times; $((  $(wc -l <"$work/looked-up") - missing )) of them in the" \
  "history afterwards"
[ "$missing" -eq 0 ] || fail "$missing stored lookups lost: $(comm -23 "$work/looked-up" "$work/stored" | head -5 | tr '\n' ' ')"
[ ! -e "$app/shdic000" ] || fail "shdic000 left behind"

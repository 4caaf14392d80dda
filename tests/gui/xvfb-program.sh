# Sourced by the Xvfb tests.
# StartXvfb WORK-FOLDER starts a private Xvfb on a free display and sets
# DISPLAY and xvfb; the EXIT trap it sets ends Xvfb and, once set, $app.
# It also sets a UTF-8 locale: in the POSIX locale Qt writes a title with
# Japanese in it as raw bytes, and xdotool could not find such a window.
StartXvfb() {
  local work=$1
  export LC_ALL=C.UTF-8
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true; [ -n "${app:-}" ] && kill $app 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n1 "$work/display")
  export QT_QPA_PLATFORM=xcb   # a real window, whatever the test run uses
}

# StartOpenbox WORK-FOLDER starts the openbox window manager on StartXvfb's
# display and waits until it manages windows (a window mapped before that
# may stay unmapped); sets wm and adds it to the EXIT trap. Returns 1 when
# openbox did not start within 30 s.
StartOpenbox() {
  local work=$1
  rm -f "$work/wm-ready"
  openbox --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
  wm=$!
  trap 'kill $xvfb $wm 2>/dev/null || true; [ -n "${app:-}" ] && kill $app 2>/dev/null || true' EXIT
  for _ in $(seq 300); do [ -e "$work/wm-ready" ] && return 0; sleep 0.1; done
  return 1
}

# StartUnderXvfb WORK-FOLDER [PROGRAM] (default WORK-FOLDER/yomitor) starts
# Xvfb and the program in a real window and waits for its main window; sets
# app (its process id) and window (the main window's id), or fails with the
# program's output.
StartUnderXvfb() {
  local work=$1 program=${2:-$1/yomitor}
  StartXvfb "$work"

  "$program" >"$work/app.log" 2>&1 &
  app=$!
  window=""
  for _ in $(seq 600); do   # up to a minute: CI runs many tests at once
    window=$(xdotool search --name '^Form1$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the main window did not appear"; cat "$work/app.log"; return 1; }
  sleep 0.5
}

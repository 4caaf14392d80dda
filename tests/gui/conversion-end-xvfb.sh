#!/usr/bin/env bash
# The real window ended while a document converts: by 終了, by TERM, by HUP
# and by KILL, once with pdftotext children, once with LibreOffice's and once
# with the PDF reader's own layout helper's. The converters are stand-ins
# that hang (pdftotext as one process, soffice with a child of its own as
# LibreOffice's launcher has), found on PATH as the real ones are; the
# helper's beside the program, where the window looks for it. After each end no process of the conversion may be left
# (counted from the window's own children and theirs, as pgrep -P sees
# them), and after every end but KILL no scratch folder either; the one a
# KILL leaves is removed by the next start.
# usage: conversion-end-xvfb.sh PATH-TO-yomitor WORK-FOLDER
set -euo pipefail
program=$1
work=$2
rm -rf "$work" && mkdir -p "$work/docs" "$work/bin" "$work/tmp"
cp "$program" "$work/yomitor"
printf '#!/bin/sh\nexec sleep 600\n' >"$work/bin/pdftotext"
printf '#!/bin/sh\necho "Title:          slow"\necho "Pages:          96"\n' >"$work/bin/pdfinfo"
printf '#!/bin/sh\nsleep 600 &\nwait\n' >"$work/bin/soffice"
chmod +x "$work/bin/"*
printf '%%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%%%EOF\n' >"$work/docs/slow.pdf"
cp "$work/docs/slow.pdf" "$work/docs/helper.pdf"
printf 'Plain text under a Word name.\n' >"$work/docs/slow.doc"
printf 'A short text.\n' >"$work/docs/short.txt"
export PATH="$work/bin:$PATH" TMPDIR="$work/tmp" LANG=C.UTF-8

. "$(dirname "$0")/xvfb-program.sh"
StartXvfb "$work"

fail() { echo "conversion-end-xvfb: $*"; cat "$work/app.log" 2>/dev/null || true; exit 1; }

descendants() {  # every process below $1, children first
  local child
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    descendants "$child"
  done
}

scratch() { find "$work/tmp" -mindepth 1 -maxdepth 1 -name 'yomitor-*' | wc -l; }

# Starts the window on $1 and waits until its conversion runs, with at least
# $2 processes below the window; sets app, window and converters.
start_converting() {
  "$work/yomitor" "$1" >"$work/app.log" 2>&1 &
  app=$!
  converters=""
  for _ in $(seq 600); do
    converters=$(descendants "$app")
    [ "$(echo "$converters" | grep -c .)" -ge "$2" ] && break
    sleep 0.1
  done
  [ "$(echo "$converters" | grep -c .)" -ge "$2" ] || fail "no conversion started for $1"
  window=$(xdotool search --name '^Form1$' 2>/dev/null | head -n1 || true)
  sleep 0.3
  converters=$(descendants "$app")
}

# Waits up to $1 tenths of a second for the window's process to end.
wait_for_end() {
  for _ in $(seq "$1"); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$app" 2>/dev/null
}

expect_converters_gone() {
  local pid left=""
  for _ in $(seq 50); do
    left=""
    for pid in $converters; do kill -0 "$pid" 2>/dev/null && left="$left $pid"; done
    [ -z "$left" ] && return 0
    sleep 0.1
  done
  fail "$1: processes of the conversion still run:$left ($(ps -o pid,ppid,cmd -p "${left// /,}" 2>/dev/null | tail -n +2))"
}

for document in slow.pdf slow.doc helper.pdf; do
  # A pdftotext or helper child per range of pages (one keeper and one
  # program each); LibreOffice's launcher with its own child.
  if [ "$document" = helper.pdf ]; then
    printf '#!/bin/sh\n[ "$1" = --page-count ] && { echo "Pages: 96"; exit 0; }\necho >>"%s"\nexec sleep 600\n' \
      "$work/helper-runs" >"$work/yomitor-pdf-layout"
    chmod +x "$work/yomitor-pdf-layout"
  fi
  minimum=4
  [ "$document" = slow.doc ] && minimum=3
  for end in 終了 TERM HUP; do
    rm -f "$work/APPST.txt"
    rm -f "$work/helper-runs"
    start_converting "$work/docs/$document" "$minimum"
    count=$(echo "$converters" | grep -c .)
    if [ "$document" = helper.pdf ]; then
      [ -s "$work/helper-runs" ] || fail "$document: the helper beside the program did not run"
    elif [ -e "$work/helper-runs" ]; then
      fail "$document: a helper ran"
    fi
    if [ "$end" = 終了 ]; then
      [ -n "$window" ] || fail "no main window"
      # 終了 sits at 822 + 389 + 20, 20, as in the smoke test.
      xdotool mousemove --window "$window" $((822 + 389 + 20)) 20 click 1
    else
      kill -"$end" "$app"
    fi
    wait_for_end 100 || fail "$document, $end: the window did not end"
    wait "$app" || true
    expect_converters_gone "$document, $end"
    [ "$(scratch)" = 0 ] || fail "$document, $end: scratch left in TMPDIR: $(ls "$work/tmp")"
    [ -s "$work/APPST.txt" ] || fail "$document, $end: the close step did not write the settings"
    echo "conversion-end-xvfb: $document, $end: the window ended, $count processes of the conversion with it, no scratch left"
  done

  start_converting "$work/docs/$document" "$minimum"
  count=$(echo "$converters" | grep -c .)
  kill -KILL "$app"
  wait "$app" 2>/dev/null || true
  expect_converters_gone "$document, KILL"
  [ "$(scratch)" -ge 1 ] || fail "$document, KILL: no scratch to clean up (the test sees nothing)"
  "$work/yomitor" "$work/docs/short.txt" >"$work/app.log" 2>&1 &
  app=$!
  for _ in $(seq 600); do
    xdotool search --name '^short\.txt$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  [ "$(scratch)" = 0 ] || fail "$document, KILL: the next start left the dead window's scratch"
  kill -TERM "$app"
  wait_for_end 100 || fail "the window on short.txt did not end on TERM"
  echo "conversion-end-xvfb: $document, KILL: $count processes of the conversion ended with the window, its scratch removed at the next start"
done
app=""

#!/usr/bin/env bash
# Hotkey latency: F1 pressed through XTest (by x11_bench, which also holds
# the focus and receives what is typed) to the first character of
# "\r/Boveda\r" arriving, with the macro window open in the "Usuarios"
# profile. Also the key's own arrival at the same window (the X server's
# share), the last character, and the program's resident memory before and
# after. Then, in the same X session, one after the other: the program of
# the build in GT_OLD_BUILD (when set), and the peer xbindkeys running
# `xdotool type --delay 0` on F1's release (bound on the press, its grab
# would swallow the typed text), timed from the release.
# With xterm installed, each program is timed a second time into xterm, the
# window users type into: bench/pty_reader.py runs in it and times what
# xterm passes on to its program (the key's own escape sequence, then the
# command), so xterm's own handling is part of every figure.
#
#   GT_OLD_BUILD=/path/to/old/build bench/hotkey_latency.sh [presses, default 500]
source "$(dirname "$0")/common.sh"
presses=${1:-500}
bench_need bin/gm-tolvane bench/x11_bench
bench_session

run_program() {  # <label> <build folder>
  bench_start "$2/bin/gm-tolvane"
  local pid=$PROGRAM_PID
  bench_open_macro "$pid"
  local rss0
  rss0=$(x_rss_kb "$pid")
  echo "## $1: F1 x $presses (load average $(load_avg))"
  "$BUILD/bench/x11_bench" hotkey F1 '\r/Boveda\r' "$presses" >"$X_WORK/rounds" || true
  grep '^#' "$X_WORK/rounds"
  echo "# resident memory: ${rss0} kB before, $(x_rss_kb "$pid") kB after $presses presses"
  if command -v xterm >/dev/null; then
    rm -f "$X_WORK/fifo" "$X_WORK/ready"; mkfifo "$X_WORK/fifo"
    x_run xterm -geometry 80x10+40+400 -T gt-bench-xterm -e "$PY" "$BENCH_ROOT/bench/pty_reader.py" \
      "$X_WORK/fifo" '\r/Boveda\r' "$X_WORK/ready"
    local xt=$X_LAST
    local win i
    win=$(x_window gt-bench-xterm 60 "$xt")
    for i in $(seq 100); do [ -e "$X_WORK/ready" ] && break; sleep 0.05; done
    give_focus "$win" || true
    echo "## $1, into xterm: F1 x $presses (load average $(load_avg))"
    timeout 300 "$BUILD/bench/x11_bench" remote F1 '\r/Boveda\r' "$presses" "$X_WORK/fifo" >"$X_WORK/xterm-rounds" || true
    sed 's/key arrives /key in xterm/' "$X_WORK/xterm-rounds" | grep '^#'
    x_stop "$xt"
  fi
  x_stop "$pid"
}
run_program "gm-tolvane (this build)" "$BUILD"
[ -n "${GT_OLD_BUILD:-}" ] && run_program "gm-tolvane ($GT_OLD_BUILD)" "$GT_OLD_BUILD"

if command -v xbindkeys >/dev/null && command -v xdotool >/dev/null; then
  printf '"xdotool type --delay 0 '\''%s'\''"\n  release + F1\n' $'\r/Boveda\r' >"$X_WORK/xbindkeysrc"
  x_run xbindkeys -n -f "$X_WORK/xbindkeysrc"
  sleep 1
  echo "## xbindkeys + xdotool type --delay 0, on F1's release, x $presses (load average $(load_avg))"
  "$BUILD/bench/x11_bench" tap F1 '\r/Boveda\r' "$presses" >"$X_WORK/peer" || true
  grep '^#' "$X_WORK/peer"
fi

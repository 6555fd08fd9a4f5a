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
#
#   GT_OLD_BUILD=/path/to/old/build bench/hotkey_latency.sh [presses, default 500]
source "$(dirname "$0")/common.sh"
presses=${1:-500}
bench_need bin/gm-tolvane bench/x11_bench
trap x_session_end EXIT
x_session_start
mkdir -p "$X_WORK/home"

run_program() {  # <label> <build folder>
  x_run env HOME="$X_WORK/home" "$2/bin/gm-tolvane"
  local pid=$X_LAST
  x_click "$(window_of_pid "$pid" "Gm Tolvane <")" 120 1320 2055 255   # Macro User / GM
  window_of_pid "$pid" "Macro Usuarios / GM" >/dev/null
  sleep 0.3
  local rss0
  rss0=$(x_rss_kb "$pid")
  echo "## $1: F1 x $presses (load average $(load_avg))"
  "$BUILD/bench/x11_bench" hotkey F1 '\r/Boveda\r' "$presses" >"$X_WORK/rounds" || true
  grep '^#' "$X_WORK/rounds"
  echo "# resident memory: ${rss0} kB before, $(x_rss_kb "$pid") kB after $presses presses"
  kill "$pid"; wait "$pid" 2>/dev/null || true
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

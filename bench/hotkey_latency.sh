#!/usr/bin/env bash
# Hotkey latency: F1 pressed through XTest (by x11_bench, which also holds
# the focus and receives what is typed) to the first character of
# "\r/Boveda\r" arriving, with the macro window open in the "Usuarios"
# profile. Also the key's own arrival (the X server's share) and the last
# character, and the program's resident memory before and after.
#
#   bench/hotkey_latency.sh [presses, default 500]
source "$(dirname "$0")/common.sh"
presses=${1:-500}
bench_need bin/gm-tolvane bench/x11_bench
trap x_session_end EXIT
x_session_start
bench_start_program
bench_open_macro
rss0=$(x_rss_kb "$PROGRAM_PID")
"$BUILD/bench/x11_bench" hotkey F1 '\r/Boveda\r' "$presses" >"$X_WORK/rounds" || true
grep '^#' "$X_WORK/rounds"
echo "# resident memory: ${rss0} kB before, $(x_rss_kb "$PROGRAM_PID") kB after $presses presses"

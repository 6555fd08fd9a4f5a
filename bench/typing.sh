#!/usr/bin/env bash
# Typing: F3 in the "Usuarios" profile types "\r/Resucitar\r\r/Curar\r"
# (two lines, 20 characters with their four Enters). Pressed <count> times
# in a row; each time the whole text must arrive, in order. Beside it,
# `xdotool type` of the same text at its default delay (12 ms) and at
# --delay 0, into the same window.
#
#   bench/typing.sh [count, default 1000] [count for xdotool's default delay, default 1000]
source "$(dirname "$0")/common.sh"
count=${1:-1000}
peer_count=${2:-1000}
text='\r/Resucitar\r\r/Curar\r'
typed=$'\r/Resucitar\r\r/Curar\r'   # xdotool types CR as Return (LF would be Linefeed)
bench_need bin/gm-tolvane bench/x11_bench
bench_session
bench_start_program
bench_open_macro
rss0=$(x_rss_kb "$PROGRAM_PID")
echo "## gm-tolvane, F3 x $count"
"$BUILD/bench/x11_bench" hotkey F3 "$text" "$count" >"$X_WORK/ours" || true
grep '^#' "$X_WORK/ours"
echo "# resident memory: ${rss0} kB before, $(x_rss_kb "$PROGRAM_PID") kB after"
echo "## xdotool type --delay 0, x $count"
"$BUILD/bench/x11_bench" peer "$text" "$count" xdotool type --delay 0 "$typed" >"$X_WORK/peer0" || true
grep '^#' "$X_WORK/peer0"
echo "## xdotool type (default delay), x $peer_count"
"$BUILD/bench/x11_bench" peer "$text" "$peer_count" xdotool type "$typed" >"$X_WORK/peer12" || true
grep '^#' "$X_WORK/peer12"

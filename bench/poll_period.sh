#!/usr/bin/env bash
# The real poll period of the Linux program with the macro window open: the
# program runs with the wake_probe library preloaded, which records each
# time its main thread comes back from a wait (poll/ppoll with a timeout).
# With nothing else happening, the event loop sleeps only until the next
# timer is due, so the gaps between wakes are the poll period actually
# achieved (an upper bound on how often the keys are read; the macro
# window's 5 ms cursor timer falls on the same grid). The same is measured
# with only the main menu open, where no timer runs.
#
#   bench/poll_period.sh [seconds, default 10]
source "$(dirname "$0")/common.sh"
seconds=${1:-10}
bench_need bin/gm-tolvane bench/libwake_probe.so
bench_session
log=$X_WORK/wakes
bench_start_program LD_PRELOAD="$BUILD/bench/libwake_probe.so" GT_WAKE_LOG="$log"
sleep 3   # the start-up's own work over before the idle figure: part of the measure
menu_from=$(mono_ns)
sleep "$seconds"
menu_to=$(mono_ns)
bench_open_macro
sleep 1
macro_from=$(mono_ns)
sleep "$seconds"
macro_to=$(mono_ns)
sleep 1   # the probe writes in batches of 64
$PY - "$log" "$menu_from" "$menu_to" "$macro_from" "$macro_to" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
t = list(struct.unpack('<%dQ' % (len(data) // 8), data))
def report(name, a, b):
    w = [x for x in t if a <= x <= b]
    gaps = sorted((y - x) / 1e6 for x, y in zip(w, w[1:]))
    secs = (b - a) / 1e9
    if not gaps:
        print("# %-22s no wakes in %.1f s" % (name, secs)); return
    q = lambda p: gaps[min(len(gaps) - 1, int(p * len(gaps)))]
    print("# %-22s wakes/s %.0f  gap ms: p50 %.3f  p90 %.3f  p99 %.3f  max %.3f  (n=%d)"
          % (name, len(w) / secs, q(.5), q(.9), q(.99), gaps[-1], len(gaps)))
report("main menu only", int(sys.argv[2]), int(sys.argv[3]))
report("macro window open", int(sys.argv[4]), int(sys.argv[5]))
PY

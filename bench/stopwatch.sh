#!/usr/bin/env bash
# Stopwatch accuracy: "Comenzar" clicked, two CPU-bound processes running
# for the whole time, and after <minutes> the count the window shows is
# compared with CLOCK_MONOTONIC. The test build of the program (which writes
# its windows' state to a file) is used to read the shown count; the moment
# each count appears is found by sampling that file every 10 ms, so the
# figure is the drift of the n-th second against the 1st.
#
#   bench/stopwatch.sh [minutes, default 10]
source "$(dirname "$0")/common.sh"
minutes=${1:-10}
bench_need e2e/gm-tolvane-e2e
bench_session
trap 'for h in ${hogs:-}; do kill $h 2>/dev/null; done; x_session_end' EXIT
state=$X_WORK/state
bench_start "$BUILD/e2e/gm-tolvane-e2e" GT_E2E_STATE="$state"
x_main_click cmdContador
w=$(x_window '^Contador$')
hogs=""
for _ in 1 2; do
  sh -c 'while :; do :; done' &
  hogs="$hogs $!"
done
x_click "$w" 120 360 855 375   # Comenzar
# shown <state>: the count in seconds that the window shows.
$PY - "$state" "$((minutes * 60))" <<'PY'
import sys, time
path, total = sys.argv[1], int(sys.argv[2])
def shown():
    v = {}
    try:
        for line in open(path, encoding='latin-1'):
            for k in ('MiliSegundos', 'Segundos', 'Minutos', 'Horas'):
                if line.startswith('frmContador.%s.text=' % k):
                    v[k] = int(line.split('=', 1)[1])
    except (OSError, ValueError):
        return None
    if len(v) < 4: return None
    return v['MiliSegundos'] + 60 * v['Segundos'] + 3600 * v['Minutos'] + 86400 * v['Horas']
def when_changes(frm):
    while True:
        s = shown()
        if s is not None and s != frm:
            return s, time.monotonic()
        time.sleep(0.01)
first, t_first = when_changes(0)
time.sleep(max(0, total - 2))
now = shown()
n, t_n = when_changes(now)
elapsed = t_n - t_first
print("# counted to %d s; second %d came %.3f s after second %d (should be %d s):"
      " drift %+.3f s, seconds lost %d"
      % (n, n, elapsed, first, n - first, elapsed - (n - first), round(elapsed) - (n - first)))
PY

#!/usr/bin/env bash
# The real poll period of the Windows program under Wine, with the macro
# window open: Wine's relay trace, limited to user32.GetAsyncKeyState and
# time-stamped, records every key query the program makes. Each poll tick
# queries F1 first, so the F1 queries per second are the polls per second.
# Wine stamps its trace in whole milliseconds, so the gaps are given to
# 1 ms; the rate gives the mean period exactly. The tracing itself costs
# time, so the figure is, if anything, pessimistic.
#
#   bench/wine_poll_period.sh [GmTolvane.exe, default build-win-x86_64/bin/GmTolvane.exe] [seconds, default 10]
source "$(dirname "$0")/common.sh"
exe=$(realpath "${1:-$BENCH_ROOT/build-win-x86_64/bin/GmTolvane.exe}")
seconds=${2:-10}
[ -f "$exe" ] || { echo "bench: $exe is missing"; exit 1; }
trap wine_session_end EXIT
wine_session_start
x86_64-w64-mingw32-g++ -O2 -static -DUNICODE -D_UNICODE -o "$X_WORK/probe.exe" \
  "$BENCH_ROOT/tests/e2e/wine/probe.cpp" -lshell32 -luser32
"$WINE" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d 'user32.GetAsyncKeyState' /f >/dev/null 2>&1
main=" > Gm Tolvane < ~ www.gmtolvane.example ~ By Marnoc V 2.0"
cp "$exe" "$X_WORK/GmTolvane.exe"
(cd "$X_WORK" && WINEDEBUG=+timestamp,+relay exec "$WINE" GmTolvane.exe 2>"$X_WORK/relay.log") &
X_PIDS+=($!)
"$WINE" "$X_WORK/probe.exe" wait "$main" 30000
"$WINE" "$X_WORK/probe.exe" click "$main" "Macro User / GM"
"$WINE" "$X_WORK/probe.exe" wait "Macro Usuarios / GM" 10000
sleep "$seconds"
/usr/lib/wine/wineserver -k 2>/dev/null || true
$PY - "$X_WORK/relay.log" <<'PY'
import re, sys
t = []
for line in open(sys.argv[1], errors='replace'):
    m = re.match(r'\s*(\d+)\.(\d+):\S*Call user32\.GetAsyncKeyState\((0+70)\)', line)
    if m:
        t.append(int(m.group(1)) * 1000 + int(m.group(2)))
t = t[len(t) // 10:]  # the first tenth: the window still opening
if len(t) < 2:
    print("# no key queries were traced"); sys.exit(1)
gaps = sorted(b - a for a, b in zip(t, t[1:]))
q = lambda p: gaps[min(len(gaps) - 1, int(p * len(gaps)))]
span = (t[-1] - t[0]) / 1000
print("# GmTolvane.exe under Wine: %.0f polls/s (mean period %.3f ms); gap ms (1 ms steps): p50 %d  p90 %d  p99 %d  max %d  (n=%d)"
      % (len(t) / span, 1000 * span / len(t), q(.5), q(.9), q(.99), gaps[-1], len(gaps)))
PY

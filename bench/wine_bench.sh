#!/usr/bin/env bash
# The Windows program under Wine, and, with a second .exe given, an older
# build of it in turn, in one Wine prefix and X session:
#   idle: CPU (share of one core) and wake-ups per second (voluntary
#     context switches of all threads) of the program and of wineserver,
#     with the main menu only, with the macro window open (and focused),
#     and with it open while a sink window has the focus, no input;
#   hotkey: F1 pressed <presses> times into a timed Wine sink (xdotool
#     keydown, 40 ms, keyup, 40 ms): time from the sink's WM_KEYDOWN of F1
#     to its first WM_CHAR, both on the sink's own clock;
#   typing: F3 pressed <typings> times the same way, each round checked for
#     the whole "\r/Resucitar\r\r/Curar\r";
#   start-up: exec to the main menu visible (polled with xdotool), 5 runs.
# The program says in its trace whether it has Raw Input ("input raw
# input") or polls the keys on the clock ("input polled every millisecond").
#
#   bench/wine_bench.sh [seconds, default 60] [presses, default 500] [typings, default 1000] \
#     [GmTolvane.exe, default build-win-x86_64/e2e/GmTolvane.exe] [older GmTolvane.exe]
source "$(dirname "$0")/common.sh"
seconds=${1:-60}
presses=${2:-500}
typings=${3:-1000}
exes=("$(wine_exe "${4:-}")")
[ -n "${5:-}" ] && exes+=("$(wine_exe "$5")")
wine_session_start wine_sink_timed
cp "$WINE_PROGRAMS/sink_timed.exe" "$X_WORK/sink.exe"
wineserver_pid() {
  local p
  for p in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(cat /proc/$p/comm 2>/dev/null)" = wineserver64 ] || [ "$(cat /proc/$p/comm 2>/dev/null)" = wineserver ] || continue
    tr '\0' '\n' </proc/$p/environ 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
  done
}
# counts over <seconds> of the given pids: "<label> <name> <pid>..." pairs
idle_of() {  # idle_of <label> <name> <pid>
  local a b ws wa wb t0 t1
  ws=$(wineserver_pid)
  a=$(proc_counts "$3"); wa=$(proc_counts "$ws"); t0=$(mono_ns)
  sleep "$seconds"
  b=$(proc_counts "$3"); wb=$(proc_counts "$ws"); t1=$(mono_ns)
  $PY - "$1" "$2" "$a" "$b" "$wa" "$wb" "$t0" "$t1" "$CLK_TCK" "$(load_avg)" <<'PY'
import sys
label, name, a, b, wa, wb, t0, t1, hz, load = sys.argv[1:]
secs = (int(t1) - int(t0)) / 1e9
def fig(a, b):
    (ta, va), (tb, vb) = (map(int, x.split()) for x in (a, b))
    return "%5.2f %% of one core, %7.1f wake-ups/s" % (100.0 * (tb - ta) / int(hz) / secs, (vb - va) / secs)
print("# %-18s %-28s program %s; wineserver %s  (%.0f s, load average %s)" % (label, name, fig(a, b), fig(wa, wb), secs, load))
PY
}
sink_rounds() {  # sink_rounds <log> <name> <key vk> <expected text>: per round, key-down to first/last char
  $PY - "$@" <<'PY'
import sys
log, name, vk, want = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].encode().decode('unicode_escape')
rows = [l.split() for l in open(log, errors='replace') if l.strip()]
rounds, cur = [], None
for r in rows:
    if r[0] == 'K' and int(r[1]) == vk:
        if cur: rounds.append(cur)
        cur = [int(r[2]), None, None, ""]
    elif r[0] == 'C' and cur is not None:
        t = int(r[2]); cur[1] = cur[1] or t; cur[2] = t; cur[3] += chr(int(r[1]))
if cur: rounds.append(cur)
ok = [r for r in rounds if r[3] == want]
first = sorted((r[1] - r[0]) / 1000 for r in rounds if r[1])
last = sorted((r[2] - r[0]) / 1000 for r in ok)
q = lambda v, p: v[min(len(v) - 1, int(p * len(v)))] if v else float('nan')
for n, v in (("first char", first), ("last char", last)):
    print("# %-28s %-10s ms: p50 %.3f  p90 %.3f  p99 %.3f  max %.3f  (n=%d)" % (name, n, q(v, .5), q(v, .9), q(v, .99), v[-1] if v else float('nan'), len(v)))
print("# %-28s rounds %d, whole and in order %d, lost or wrong %d" % (name, len(rounds), len(ok), len(rounds) - len(ok)))
PY
}
press_n() {  # press_n <key> <count>
  local i
  for ((i = 0; i < $2; i++)); do xdotool keydown "$1"; sleep 0.04; xdotool keyup "$1"; sleep 0.04; done
}

for exe in "${exes[@]}"; do
  name=$(basename "$(dirname "$(dirname "$exe")")")/$(basename "$(dirname "$exe")")
  app=$X_WORK/app-$RANDOM
  xdotool mousemove 1000 740
  wine_start "$exe" "$app"
  pid=$PROGRAM_PID
  sleep 2
  echo "## $name: $(tr -d '\r' <"$app/trace.log" | grep '^input' || echo 'input (not traced)')"
  idle_of "main menu only" "$name" "$pid"
  wine_probe click "$WINE_MAIN" "Macro User / GM" >/dev/null
  wine_probe wait "Macro Usuarios / GM" 10000 >/dev/null
  sleep 2
  idle_of "macro window open" "$name" "$pid"
  x_run env -C "$app" "$WINE" "$X_WORK/sink.exe" "$(wine_path "$app/sink.log")" >/dev/null 2>&1
  sinkpid=$X_LAST
  give_focus "$(x_window '^GT Sink$' 30)" || true
  sleep 2   # settling before the idle figure, as after the windows above
  # As when playing: the macro window open, another window focused.
  idle_of "macro open, sink focused" "$name" "$pid"
  echo "# hotkey load average before: $(load_avg)"
  press_n F1 "$presses"
  sleep 1
  sink_rounds "$app/sink.log" "$name F1" 112 '\r/Boveda\r'
  # The sink keeps writing at its own offset: its log is read on from here,
  # never emptied (that would leave a gap of zeros before the next line).
  lines=$(wc -l <"$app/sink.log")
  press_n F3 "$typings"
  sleep 1
  tail -n +"$((lines + 1))" "$app/sink.log" >"$app/sink-f3.log"
  sink_rounds "$app/sink-f3.log" "$name F3" 114 '\r/Resucitar\r\r/Curar\r'
  echo "# typing load average after: $(load_avg)"
  x_stop "$sinkpid" "$pid"
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  # start-up: exec to the main menu visible
  times=()
  for i in 1 2 3 4 5; do
    t0=$(mono_ns)
    (cd "$app" && exec "$WINE" GmTolvane.exe >/dev/null 2>&1) &
    p=$!
    for ((k = 0; k < 6000; k++)); do   # at most a minute
      xdotool search --onlyvisible --name 'Gm Tolvane <' >/dev/null 2>&1 && break
      sleep 0.005
    done
    times+=("$(( ($(mono_ns) - t0) / 1000000 ))")
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    /usr/lib/wine/wineserver -w 2>/dev/null || true
  done
  echo "# start-up $name, exec to main menu visible, ms: $(printf '%s\n' "${times[@]}" | sort -n | paste -sd' ') (median $(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)); load average $(load_avg)"
done

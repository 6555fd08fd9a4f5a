#!/usr/bin/env bash
# Start-up to the main menu window visible (the splash included), <runs>
# times, and the resident memory of the program with every window open.
# Beside it, xmessage (x11-utils) started and measured the same way.
#
#   bench/startup_memory.sh [runs, default 10]
source "$(dirname "$0")/common.sh"
runs=${1:-10}
bench_need bin/gm-tolvane
bench_session with-tray

# time_to_window <pattern> <program...>: ms from exec to a visible window.
time_to_window() {
  local pattern=$1; shift
  $PY - "$pattern" "$@" <<'PY'
import os, subprocess, sys, time
pattern, cmd = sys.argv[1], sys.argv[2:]
t0 = time.monotonic()
p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
while True:
    r = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', pattern], capture_output=True)
    if r.stdout.strip():
        break
    time.sleep(0.002)
print("%.1f" % ((time.monotonic() - t0) * 1000))
p.terminate(); p.wait()
PY
}
stats() { $PY -c "
import sys; v = sorted(float(x) for x in sys.argv[2:]); q = lambda p: v[min(len(v)-1, int(p*len(v)))]
print('# %-26s ms: p50 %.1f  p90 %.1f  max %.1f  (n=%d)' % (sys.argv[1], q(.5), q(.9), v[-1], len(v)))" "$@"; }

ours=() peer=()
for ((i = 0; i < runs; i++)); do
  ours+=("$(HOME=$X_WORK/home time_to_window 'Gm Tolvane <' "$BUILD/bin/gm-tolvane")")
  peer+=("$(time_to_window 'gt-peer' xmessage -title gt-peer 'Gm Tolvane')")
done
stats "gm-tolvane main window" "${ours[@]}"
stats "xmessage window" "${peer[@]}"

# Every window open, as the socket check opens them.
bench_start_program
rss_menu=$(x_rss_kb "$PROGRAM_PID")
for b in cmdComandos cmdMapa cmdNpc cmdReglamento cmdNpsHost cmdObj cmdCreditos cmdQuests cmdDatIp; do
  x_main_click "$b"
done
x_main_click cmdMacro
x_click "$(x_window 'Macro Usuarios / GM')" 1920 720 1215 255   # Teclas
x_tray_double_click && x_window "Gm Tolvane <" 3 >/dev/null && x_main_click cmdContador
sleep 1
open=$(xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | grep -cv -e gt-peer -e '^$' || true)
echo "# resident memory: ${rss_menu} kB with the main menu, $(x_rss_kb "$PROGRAM_PID") kB with every window open ($open visible windows)"
x_run xmessage -title gt-peer 'Gm Tolvane'
sleep 0.5
echo "# xmessage resident memory: $(x_rss_kb "$X_LAST") kB"

#!/usr/bin/env bash
# Idle cost side by side, all measured over the same <seconds>: the Linux
# program of this build and, when GT_OLD_BUILD names another build folder,
# the program of that build, both running at once in one X session, beside
# a bare process that wakes every millisecond (wake_floor). First with the
# main menus only, then with both macro windows open; no key is pressed and
# the pointer rests. For each: share of one core, wake-ups per second
# (voluntary context switches of all its threads) and the load average.
#
#   GT_OLD_BUILD=/path/to/old/build bench/wakeups.sh [seconds, default 60]
source "$(dirname "$0")/common.sh"
seconds=${1:-60}
hz=$(getconf CLK_TCK)
bench_need bin/gm-tolvane bench/wake_floor
trap x_session_end EXIT
x_session_start
mkdir -p "$X_WORK/home"
names=(new) dirs=("$BUILD")
[ -n "${GT_OLD_BUILD:-}" ] && names+=(old) dirs+=("$GT_OLD_BUILD")
pids=()
for d in "${dirs[@]}"; do
  x_run env HOME="$X_WORK/home" "$d/bin/gm-tolvane"
  pids+=("$X_LAST")
  window_of_pid "$X_LAST" "Gm Tolvane <" >/dev/null
done
if ! "${dirs[0]}/bench/wake_floor" 0.01 >/dev/null 2>&1; then echo "bench: wake_floor does not run"; exit 1; fi

# measure <label>: every program and the floor over the same period.
measure() {
  local label=$1 i a=() t0 t1
  for i in "${!pids[@]}"; do a+=("$(proc_counts "${pids[$i]}")"); done
  t0=$(mono_ns)
  "${dirs[0]}/bench/wake_floor" "$seconds" >"$X_WORK/floor" &
  local floor=$!
  sleep "$seconds"
  wait "$floor"
  t1=$(mono_ns)
  for i in "${!pids[@]}"; do
    $PY - "$label" "${names[$i]}" "${a[$i]}" "$(proc_counts "${pids[$i]}")" "$t0" "$t1" "$hz" <<'PY'
import sys
label, name, a, b, t0, t1, hz = sys.argv[1:]
(ta, va), (tb, vb) = (map(int, x.split()) for x in (a, b))
secs = (int(t1) - int(t0)) / 1e9
print("# %-18s %-4s %6.2f %% of one core, %7.1f wake-ups/s  (%d ticks, %d wake-ups in %.1f s)"
      % (label, name, 100.0 * (tb - ta) / int(hz) / secs, (vb - va) / secs, tb - ta, vb - va, secs))
PY
  done
  sed "s/^# /# $label floor /" "$X_WORK/floor"
  echo "# $label load average: $(load_avg)"
}
measure "main menu only"
for p in "${pids[@]}"; do
  x_click "$(window_of_pid "$p" "Gm Tolvane <")" 120 1320 2055 255   # Macro User / GM
  window_of_pid "$p" "Macro Usuarios / GM" >/dev/null
done
sleep 1
measure "macro window open"
x_run xmessage -title gt-focus "another window"
xdotool search --sync --onlyvisible --name '^gt-focus$' windowactivate --sync >/dev/null 2>&1 || true
sleep 1
measure "macro, focus elsewhere"

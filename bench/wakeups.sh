#!/usr/bin/env bash
# Idle cost side by side, all measured over the same <seconds>: the Linux
# program of this build and, when GT_OLD_BUILD names another build folder,
# the program of that build, both running at once, each on an X server of
# its own (on one, the second copy would hand over to the first by the
# one-copy rule and end), beside a bare process that wakes every
# millisecond (wake_floor). First with the
# main menus only, then with both macro windows open; no key is pressed and
# the pointer rests. For each: share of one core, wake-ups per second
# (voluntary context switches of all its threads) and the load average.
#
#   GT_OLD_BUILD=/path/to/old/build bench/wakeups.sh [seconds, default 60]
source "$(dirname "$0")/common.sh"
seconds=${1:-60}
bench_need bin/gm-tolvane bench/wake_floor
bench_session
names=(new) dirs=("$BUILD")
[ -n "${GT_OLD_BUILD:-}" ] && names+=(old) dirs+=("$GT_OLD_BUILD")
# Each program's display: the session's for the first, a server of its own
# (with its window manager) for the other.
displays=("$DISPLAY")
if [ ${#dirs[@]} -gt 1 ]; then
  x_display_start
  displays+=("$X_DISPLAY")
fi
pids=()
for i in "${!dirs[@]}"; do
  DISPLAY=${displays[$i]} bench_start "${dirs[$i]}/bin/gm-tolvane"
  pids+=("$PROGRAM_PID")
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
    $PY - "$label" "${names[$i]}" "${a[$i]}" "$(proc_counts "${pids[$i]}")" "$t0" "$t1" "$CLK_TCK" <<'PY'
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
for i in "${!pids[@]}"; do
  export DISPLAY=${displays[$i]}
  bench_open_macro "${pids[$i]}"
done
sleep 1
measure "macro window open"
for d in "${displays[@]}"; do
  export DISPLAY=$d
  x_run xmessage -title gt-focus "another window"
  give_focus "$(x_window '^gt-focus$')" || true
done
export DISPLAY=${displays[0]}
sleep 1
measure "macro, focus elsewhere"

#!/usr/bin/env bash
# CPU used by the Linux program over <seconds> with the macro window open
# and no key pressed (user + system time from /proc/<pid>/stat), and, for
# comparison, with only the main menu open and beside a bare process that
# only wakes once a millisecond (the least a 1 ms poll can cost here).
#
#   bench/idle_cpu.sh [seconds, default 30]
source "$(dirname "$0")/common.sh"
seconds=${1:-30}
bench_need bin/gm-tolvane bench/wake_floor
bench_session
bench_start_program
sleep 2   # the start-up's own work over before the idle figure: part of the measure
measure() {
  local a b t0 t1
  a=$(x_cpu_ticks "$PROGRAM_PID"); t0=$(mono_ns)
  sleep "$seconds"
  b=$(x_cpu_ticks "$PROGRAM_PID"); t1=$(mono_ns)
  $PY -c "print('# %-18s %.2f %% of one core (%d ticks of 1/$CLK_TCK s in %.1f s)' % ('$1', 100.0 * ($b - $a) / $CLK_TCK / (($t1 - $t0) / 1e9), $b - $a, ($t1 - $t0) / 1e9))"
}
measure "main menu only"
bench_open_macro
sleep 1
measure "macro window open"
# The floor on this machine, measured right after: a process that only wakes
# once a millisecond.
"$BUILD/bench/wake_floor" "$seconds"

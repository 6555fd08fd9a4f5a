# Shared by the bench/*.sh scripts (source it): the build folder, the X
# session, the program started with its macro window open.
set -euo pipefail
BENCH_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${GT_BUILD:-$BENCH_ROOT/build}
PY=/usr/bin/python3
source "$BENCH_ROOT/bench/x_session.sh"

bench_need() {
  local f
  for f in "$@"; do
    [ -e "$BUILD/$f" ] || { echo "bench: $BUILD/$f is missing; build with: cmake --build $BUILD"; exit 1; }
  done
}

# bench_wine_programs <target>...: our Wine helper programs, built in the
# 64-bit Windows build (GT_WIN_BUILD, else build-win-x86_64); prints the
# folder that holds them.
bench_wine_programs() {
  local win=${GT_WIN_BUILD:-$BENCH_ROOT/build-win-x86_64}
  [ -f "$win/CMakeCache.txt" ] || { echo "bench: no Windows build in $win (see README)" >&2; return 1; }
  cmake --build "$win" --target "$@" >&2 || return 1
  echo "$win/e2e"
}

# The time on CLOCK_MONOTONIC, in nanoseconds.
mono_ns() { $PY -c 'import time; print(time.monotonic_ns())'; }

# bench_start_program [env...]: the Linux program in the session (with its
# own HOME, so the user's files are not touched); pid in PROGRAM_PID.
bench_start_program() {
  mkdir -p "$X_WORK/home"
  x_run env HOME="$X_WORK/home" "$@" "$BUILD/bin/gm-tolvane"
  PROGRAM_PID=$X_LAST
  x_window "Gm Tolvane <" 60 >/dev/null
}

bench_open_macro() {
  x_main_click cmdMacro
  x_window "Macro Usuarios / GM" >/dev/null
  sleep 0.3
}

# proc_counts <pid>: CPU ticks (user + system, all threads) and voluntary
# context switches summed over the process's threads: each is one time a
# thread went to sleep and was woken again, i.e. one wake-up.
proc_counts() {
  local pid=$1 ticks v=0 n
  ticks=$(x_cpu_ticks "$pid")
  for n in $(awk '/^voluntary_ctxt_switches:/ {print $2}' /proc/"$pid"/task/*/status 2>/dev/null); do
    v=$((v + n))
  done
  echo "$ticks $v"
}

# The load average now (1, 5 and 15 minutes).
load_avg() { cut -d' ' -f1-3 /proc/loadavg; }

# window_of_pid <pid> <name-pattern> [seconds]: the visible window of that
# process whose title matches.
window_of_pid() {
  local pid=$1 pattern=$2 limit=${3:-60} id
  local end=$(( $(date +%s%N) + limit * 1000000000 ))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    id=$(xdotool search --onlyvisible --pid "$pid" --name "$pattern" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  echo "bench: no window '$pattern' of process $pid" >&2
  return 1
}

# wine_session_start: a private X session with a freshly booted 64-bit Wine
# prefix in it; WINE names the loader. wine_session_end (in an EXIT trap)
# ends the prefix's server and the X session.
wine_session_start() {
  x_session_start
  export WINEPREFIX=$X_WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  WINE=/usr/lib/wine/wine64
  timeout 180 "$WINE" wineboot -i >/dev/null 2>&1 || true
  timeout 120 /usr/lib/wine/wineserver -w || true
}
wine_session_end() {
  set +e
  [ -n "${WINEPREFIX:-}" ] && timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null
  x_session_end
}

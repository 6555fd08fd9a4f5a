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

# The time on CLOCK_MONOTONIC, in nanoseconds.
mono_ns() { $PY -c 'import time; print(time.monotonic_ns())'; }

# bench_start_program [env...]: the Linux program in the session (with its
# own HOME, so the user's files are not touched); pid in PROGRAM_PID.
bench_start_program() {
  mkdir -p "$X_WORK/home"
  x_run env HOME="$X_WORK/home" "$@" "$BUILD/bin/gm-tolvane"
  PROGRAM_PID=$X_LAST
  x_window "Gm Tolvane <" 20 >/dev/null
}

bench_open_macro() {
  x_main_click cmdMacro
  x_window "Macro Usuarios / GM" >/dev/null
  sleep 0.3
}

# Shared by the bench/*.sh scripts (source it): the build folder, the X
# session, the program started in it (Linux or under Wine), waits and stops.
set -euo pipefail
BENCH_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${GT_BUILD:-$BENCH_ROOT/build}
PY=/usr/bin/python3
CLK_TCK=$(getconf CLK_TCK)
source "$BENCH_ROOT/bench/x_session.sh"

bench_need() {
  local f
  for f in "$@"; do
    [ -e "$BUILD/$f" ] || { echo "bench: $BUILD/$f is missing; build with: cmake --build $BUILD"; exit 1; }
  done
}

# bench_session [with-tray]: the private X session (x_session_start), ended
# on exit, with a home folder for the program in X_WORK/home.
bench_session() {
  trap x_session_end EXIT
  x_session_start "$@"
  mkdir -p "$X_WORK/home"
}

# bench_wait <seconds> <command...>: runs the command every 0.1 s until it
# succeeds; fails when that many seconds' worth of tries have failed.
bench_wait() {
  local tries=$(( $1 * 10 ))
  shift
  for ((; tries > 0; tries--)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# line_after <file> <n> <pattern>: whether a line of the file after its first
# <n> matches the extended pattern.
line_after() { tail -n +"$(($2 + 1))" "$1" | grep -qE "$3"; }

# The time on CLOCK_MONOTONIC, in nanoseconds.
mono_ns() { $PY -c 'import time; print(time.monotonic_ns())'; }

# bench_start <program> [env...]: a Linux build's program started in the
# session with the home in X_WORK (the user's files are not touched) and
# these variables; waits for its main menu. Its pid is in PROGRAM_PID.
bench_start() {
  local program=$1
  shift
  x_run env HOME="$X_WORK/home" "$@" "$program"
  PROGRAM_PID=$X_LAST
  x_window "Gm Tolvane <" 60 "$PROGRAM_PID" >/dev/null
}
# bench_start_program [env...]: the same with this build's program.
bench_start_program() { bench_start "$BUILD/bin/gm-tolvane" "$@"; }

# bench_open_macro [pid]: "Macro User / GM" clicked in the main menu of that
# program (PROGRAM_PID), and its window awaited.
bench_open_macro() {
  local pid=${1:-$PROGRAM_PID}
  x_main_click cmdMacro "$pid"
  x_window "Macro Usuarios / GM" 60 "$pid" >/dev/null
  sleep 0.3
}

# notepad_start <folder> [env...]: the test build copied into <folder> (next
# to the quests.dat there) and started in it, with its home, its output
# (app.log) and the times of its events (times) in that folder, D-Bus off;
# then the notepad opened from the main menu. PROGRAM_PID, NOTES_WIN.
notepad_start() {
  local dir=$1
  shift
  mkdir -p "$dir/home"
  cp "$BUILD/e2e/gm-tolvane-e2e" "$dir/gm-tolvane"
  : >"$dir/times"
  x_run env -C "$dir" HOME="$dir/home" DBUS_SESSION_BUS_ADDRESS=disabled: GT_E2E_TIMES="$dir/times" "$@" \
    ./gm-tolvane >"$dir/app.log" 2>&1
  PROGRAM_PID=$X_LAST
  x_window "Gm Tolvane <" 30 "$PROGRAM_PID" >/dev/null
  x_main_click cmdQuests "$PROGRAM_PID"
  NOTES_WIN=$(x_window "^Quests / Torneos$" 20 "$PROGRAM_PID")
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

# The Windows program's main menu and notepad, by title.
WINE_MAIN=" > Gm Tolvane < ~ www.gmtolvane.example ~ By Marnoc V 2.0"
WINE_NOTES="Quests / Torneos"

# wine_exe [path]: the Windows test build to measure (default
# build-win-x86_64/e2e/GmTolvane.exe), as a full path.
wine_exe() {
  local exe
  exe=$(realpath "${1:-$BENCH_ROOT/build-win-x86_64/e2e/GmTolvane.exe}")
  [ -f "$exe" ] || { echo "bench: $exe is missing; build the Windows test build (see README)" >&2; return 1; }
  echo "$exe"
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

# wine_session_start [target...]: our probe (and these other Wine helper
# programs, in WINE_PROGRAMS) built, then a private X session with a freshly
# booted 64-bit Wine prefix in it, ended on exit; WINE names the loader.
wine_session_start() {
  WINE_PROGRAMS=$(bench_wine_programs wine_probe "$@") || return 1
  trap wine_session_end EXIT
  x_session_start
  export WINEPREFIX=$X_WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  WINE=/usr/lib/wine/wine64
  timeout 180 "$WINE" wineboot -i >/dev/null 2>&1 || true
  timeout 120 /usr/lib/wine/wineserver -w || true
  cp "$WINE_PROGRAMS/probe.exe" "$X_WORK/probe.exe"
}
wine_session_end() {
  set +e
  [ -n "${WINEPREFIX:-}" ] && timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null
  x_session_end
}

# wine_probe <command> [args]: our probe's answer about the windows (wait,
# click, info, close, msgbox), at most a minute.
wine_probe() { timeout 60 "$WINE" "$X_WORK/probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
# wine_path <path>: the path as the Windows program sees it.
wine_path() { echo "Z:${1//\//\\}"; }

# wine_start <exe> <folder> [env...]: the .exe copied into <folder> and
# started there under Wine with these variables and its trace in
# <folder>/trace.log; waits for its main menu. Its pid is in PROGRAM_PID.
wine_start() {
  local exe=$1 dir=$2
  shift 2
  mkdir -p "$dir"
  cp "$exe" "$dir/GmTolvane.exe"
  x_run env -C "$dir" GMTOLVANE_TRACE="$(wine_path "$dir/trace.log")" "$@" "$WINE" GmTolvane.exe >/dev/null 2>&1
  PROGRAM_PID=$X_LAST
  wine_probe wait "$WINE_MAIN" 60000 >/dev/null
}

# wine_open_notes: "Quests y Torneos" clicked in the main menu, the
# notepad's window awaited.
wine_open_notes() {
  wine_probe click "$WINE_MAIN" "Quests y Torneos" >/dev/null
  wine_probe wait "$WINE_NOTES" 20000 >/dev/null
}

# wine_focus_notes: the notepad given the focus; NOTES_X and NOTES_Y are its
# client area's origin on the screen (its X window may include a caption
# that Wine draws itself).
wine_focus_notes() {
  local q
  q=$(xdotool search --onlyvisible --name "^$WINE_NOTES\$" | head -n 1)
  give_focus "$q" || true
  read -r NOTES_X NOTES_Y < <(wine_probe info "$WINE_NOTES" | sed -n 's/.* origin=\([-0-9]*\),\([-0-9]*\) .*/\1 \2/p')
}

# wine_quit <pid>: the main menu closed, the program given 10 s to end, then
# stopped.
wine_quit() {
  wine_probe close "$WINE_MAIN" >/dev/null
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  x_stop "$1"
}

# Shared by the benchmarks and the socket check (source it): a private X
# server with a window manager, the program started in it, and clicks on the
# windows' controls at their design positions.
#
# Needs: Xvfb, openbox, xdotool, xwininfo. Everything started here is ended
# by x_session_end (put it in an EXIT trap).

X_PIDS=()
X_WORK=""
# give_focus <window>: the bounded focus change the end-to-end tests use.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/focus.sh"

# x_session_start [with-tray]: a new X server on a free display number, its
# number chosen by the server itself; DISPLAY is exported.
x_session_start() {
  X_WORK=$(mktemp -d "${TMPDIR:-/tmp}/gt-x.XXXXXX")
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset 9>"$X_WORK/display" 2>"$X_WORK/xvfb.log" &
  X_PIDS+=($!)
  for _ in $(seq 100); do
    [ -s "$X_WORK/display" ] && break
    sleep 0.05
  done
  [ -s "$X_WORK/display" ] || { echo "x-session: Xvfb did not start"; cat "$X_WORK/xvfb.log"; return 1; }
  export DISPLAY=":$(head -n1 "$X_WORK/display")"
  openbox --sm-disable >"$X_WORK/openbox.log" 2>&1 &
  X_PIDS+=($!)
  if [ "${1:-}" = with-tray ] && command -v trayer >/dev/null; then
    trayer --edge top --align right --widthtype pixel --width 48 --heighttype pixel --height 24 \
      --SetDockType true --transparent false >"$X_WORK/trayer.log" 2>&1 &
    X_PIDS+=($!)
  fi
  # openbox sets its pid on the root window once it manages new windows.
  for _ in $(seq 100); do xprop -root _OPENBOX_PID 2>/dev/null | grep -q = && break; sleep 0.05; done
}

x_session_end() {
  local i
  for ((i = ${#X_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${X_PIDS[$i]}" 2>/dev/null || true
    wait "${X_PIDS[$i]}" 2>/dev/null || true
  done
  X_PIDS=()
  [ -n "$X_WORK" ] && rm -rf "$X_WORK"
  X_WORK=""
}

# x_run <program> [args]: starts a program in the session, remembered for
# x_session_end; its pid is in X_LAST.
x_run() {
  "$@" &
  X_LAST=$!
  X_PIDS+=("$X_LAST")
}

# x_window <name-pattern> [seconds]: prints the id of the visible window
# whose title matches, waiting for it.
x_window() {
  local pattern=$1 limit=${2:-10} id
  local end=$(( $(date +%s%N) + limit * 1000000000 ))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.02
  done
  echo "x-session: no window '$pattern'" >&2
  return 1
}

# x_click <window> <left> <top> <width> <height>: clicks the middle of a
# control placed at these twips in the window's client area (15 twips a
# pixel).
x_click() {
  local w=$1
  local x=$(( ($2 + $4 / 2) / 15 )) y=$(( ($3 + $5 / 2) / 15 ))
  xdotool mousemove --window "$w" "$x" "$y" click 1
  sleep 0.15
}

# Main menu buttons by name: left and top in twips (all 2055 x 255).
declare -A X_MAIN_BUTTON=(
  [cmdComandos]="120 120" [cmdMapa]="2160 120" [cmdNpc]="120 360" [cmdReglamento]="2160 360"
  [cmdNpsHost]="120 600" [cmdSystray]="2160 600" [cmdObj]="120 840" [cmdCreditos]="2160 840"
  [cmdContador]="120 1080" [cmdQuests]="2160 1080" [cmdMacro]="120 1320" [cmdDatIp]="2160 1320"
)
x_main_click() {
  local main
  main=$(x_window "Gm Tolvane <") || return 1
  # shellcheck disable=SC2086
  x_click "$main" ${X_MAIN_BUTTON[$1]} 2055 255
}

# x_rss_kb <pid>, x_cpu_ticks <pid>: resident memory and CPU time so far.
x_rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
x_cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# x_tray_double_click: double-clicks the program's icon in the notification
# area (trayer, from x_session_start with-tray); fails when there is none.
x_tray_double_click() {
  local tray icon
  tray=$(xdotool search --onlyvisible --class trayer 2>/dev/null | tail -n1 || true)
  [ -n "$tray" ] || return 1
  icon=$(xwininfo -id "$tray" -tree | awk '/"Gm_tolvane"/ {print $1}' | head -n1)
  [ -n "$icon" ] || return 1
  xdotool mousemove --window "$icon" 11 11 click --repeat 2 --delay 80 1
  sleep 0.3
}

# Shared by the benchmarks and the socket check (source it): a private X
# server with a window manager, the program started in it, and clicks on the
# windows' controls at their design positions.
#
# Needs: Xvfb, openbox, xdotool, xwininfo. Everything started here is ended
# by x_session_end (put it in an EXIT trap).

X_PIDS=()
X_WORK=""
X_DISPLAYS=0
# give_focus <window>: the bounded focus change the end-to-end tests use.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/focus.sh"

# x_display_start: one more X server, on a free display number chosen by the
# server itself, with its window manager; its name (":N") in X_DISPLAY.
x_display_start() {
  local n=$((X_DISPLAYS++))
  local f="$X_WORK/x$n"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset 9>"$f.display" 2>"$f.xvfb.log" &
  X_PIDS+=($!)
  for _ in $(seq 100); do
    [ -s "$f.display" ] && break
    sleep 0.05
  done
  [ -s "$f.display" ] || { echo "x-session: Xvfb did not start"; cat "$f.xvfb.log"; return 1; }
  X_DISPLAY=":$(head -n1 "$f.display")"
  DISPLAY=$X_DISPLAY openbox --sm-disable >"$f.openbox.log" 2>&1 &
  X_PIDS+=($!)
  # openbox sets its pid on the root window once it manages new windows.
  for _ in $(seq 100); do DISPLAY=$X_DISPLAY xprop -root _OPENBOX_PID 2>/dev/null | grep -q = && break; sleep 0.05; done
}

# x_session_start [with-tray]: the session's X server (x_display_start),
# exported as DISPLAY, and with-tray a notification area in it.
x_session_start() {
  X_WORK=$(mktemp -d "${TMPDIR:-/tmp}/gt-x.XXXXXX")
  X_DISPLAYS=0
  x_display_start || return 1
  export DISPLAY=$X_DISPLAY
  if [ "${1:-}" = with-tray ] && command -v trayer >/dev/null; then
    trayer --edge top --align right --widthtype pixel --width 48 --heighttype pixel --height 24 \
      --SetDockType true --transparent false >"$X_WORK/trayer.log" 2>&1 &
    X_PIDS+=($!)
    # Its window there before a program looks for a notification area.
    for _ in $(seq 100); do xdotool search --class trayer >/dev/null 2>&1 && break; sleep 0.05; done
  fi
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

# x_window <name-pattern> [seconds] [pid]: prints the id of the visible
# window whose title matches (of that process, when a pid is given), waiting
# for it at most <seconds> (10).
x_window() {
  local pattern=$1 limit=${2:-10} id
  local by=()
  # --all: the name and the process both (alone, xdotool takes either).
  [ -n "${3:-}" ] && by=(--all --pid "$3")
  local end=$(( $(date +%s%N) + limit * 1000000000 ))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    id=$(xdotool search --onlyvisible "${by[@]}" --name "$pattern" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.02
  done
  echo "x-session: no window '$pattern'${3:+ of process $3}" >&2
  return 1
}

# x_stop <pid>...: ends these programs started in the session, and waits for
# them; x_session_end then leaves them alone.
x_stop() {
  local p i
  for p in "$@"; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
    for i in "${!X_PIDS[@]}"; do
      [ "${X_PIDS[$i]}" = "$p" ] && unset 'X_PIDS[i]'
    done
  done
  X_PIDS=("${X_PIDS[@]}")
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
# x_main_click <button> [pid]: clicks that button of the main menu (of that
# process, when a pid is given).
x_main_click() {
  local main
  main=$(x_window "Gm Tolvane <" 10 "${2:-}") || return 1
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

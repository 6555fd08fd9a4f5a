# The icon follows the notification area: the program started before any
# tray; trayer started later, the icon docks and "Systray" hides to it; with
# trayer ended, the hidden main window comes back and "Systray" keeps it; a
# new trayer takes the icon again.
scenario_late_tray() {
  log "--- a notification area that comes and goes"
  start_x "$WORK" || return
  start_app "$WORK" "$BIN"
  local main
  main=$(wait_window "$MAIN_TITLE")
  [ -n "$main" ] || { fail "no main window"; stop_all; return; }
  click "$main" 212 48   # Systray: no area yet
  expect_state frmMain.txtInformacion.text "Sin área de notificación: no se oculta."
  expect_form frmMain "loaded=1 visible=1"

  late_tray_start || { stop_all; return; }
  late_tray_hide_and_restore "the first trayer"

  # trayer ends while the window is hidden to its icon: the window comes back.
  click "$main" 212 48
  expect_form frmMain "loaded=1 visible=0"
  late_tray_stop
  expect_form frmMain "loaded=1 visible=1"
  click "$main" 212 48
  expect_state frmMain.txtInformacion.text "Sin área de notificación: no se oculta."
  expect_form frmMain "loaded=1 visible=1"

  late_tray_start || { stop_all; return; }
  late_tray_hide_and_restore "a second trayer"
  stop_all
}

# Whether trayer's panel is there (grep reads the whole tree: with pipefail,
# grep -q ending early would fail the pipe).
tray_panel() { xwininfo -root -tree | grep '"panel"' >/dev/null; }

# trayer and its panel, then the icon docked in it within 5 s.
TRAYER_PID=""
late_tray_start() {
  start_trayer "$WORK/trayer.log" || return 1
  TRAYER_PID=${PIDS[-1]}
  local t0=$(date +%s%N)
  if wait_for 50 '[ -n "$(icon_window)" ]'; then ok
  else fail "the icon did not dock within 5 s of trayer's panel"; return 1; fi
  log "icon docked $(( ($(date +%s%N) - t0) / 1000000 )) ms after trayer's panel showed"
}

late_tray_stop() {
  kill "$TRAYER_PID"; wait "$TRAYER_PID" 2>/dev/null
  wait_for 50 "! tray_panel" || fail "trayer's panel stayed"
}

late_tray_hide_and_restore() {
  main=$(wait_window "$MAIN_TITLE")
  click "$main" 212 48   # Systray
  expect_form frmMain "loaded=1 visible=0"
  local icon
  icon=$(icon_window)
  xdotool mousemove --window "$icon" 10 10 click --repeat 2 --delay 60 1
  expect_form frmMain "loaded=1 visible=1"
  [ "$(form_state frmMain)" = "loaded=1 visible=1" ] || fail "$1: the icon did not bring the window back"
}

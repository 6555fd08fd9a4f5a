# Without a notification area: "Systray" keeps the main window on screen,
# and the program ends with it.
scenario_no_tray() {
  log "--- without a notification area"
  start_x "$WORK" || return
  start_app "$WORK" "$BIN"
  local main
  main=$(wait_window "$MAIN_TITLE")
  [ -n "$main" ] || { fail "no main window"; return; }
  # Systray cannot hide the window: nothing would bring it back.
  click "$main" 212 48
  expect_state frmMain.txtInformacion.text "Sin área de notificación: no se oculta."
  expect_form frmMain "loaded=1 visible=1"
  close_window "$main"
  if wait_for 50 "! kill -0 $APP_PID"; then ok; else fail "the program did not end with its last window"; fi
  stop_all
}

# An X server without XTEST: the macro window says that no keys are typed.
scenario_no_xtest() {
  log "--- an X server without XTEST"
  XVFB_EXTRA="-extension XTEST" start_x "$WORK" || return
  start_app "$WORK" "$BIN"
  local main
  main=$(wait_window "$MAIN_TITLE")
  [ -n "$main" ] || { fail "no main window without XTEST"; return; }
  # xdotool clicks through XTEST; without it, a click sent to the window.
  xdotool mousemove --window "$main" 76 96 2>/dev/null; sleep 0.3
  xdotool click --window "$main" 1 2>/dev/null
  expect_state frmMacro.Frame1.text "Sin XTEST: no se escriben teclas"
  expect_state frmMacro.Status.text "Usuarios"
  [ -n "$(window "Macro Usuarios / GM")" ] && shot macro-no-xtest
  stop_all
}

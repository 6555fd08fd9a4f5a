# One running copy: a second start brings the first one's main window
# forward and ends; a copy killed outright blocks no new start.
scenario_one_copy() {
  log "--- one running copy"
  start_x "$WORK" || return
  start_sink || return
  start_app "$WORK" "$BIN"
  local main first=$APP_PID
  main=$(wait_window "$MAIN_TITLE")
  [ -n "$main" ] || { fail "no main window"; return; }
  click "$main" 76 96   # Macro User / GM: the main window hides
  local m
  m=$(wait_window "Macro Usuarios / GM")
  expect_form frmMain "loaded=1 visible=0"
  # A second start hands over to the first and ends, typing nothing.
  local t0 rc
  t0=$(date +%s%N)
  (cd "$WORK" && timeout 15 ./gm-tolvane >"$WORK/second.log" 2>&1); rc=$?
  if [ "$rc" = 0 ]; then ok; else fail "the second start exited $rc: $(cat "$WORK/second.log")"; fi
  log "second start ended after $(( ($(date +%s%N) - t0) / 1000000 )) ms"
  expect_form frmMain "loaded=1 visible=1"
  if kill -0 "$first"; then ok; else fail "the first copy is gone"; fi
  expect_form frmMacro "loaded=1 visible=1"
  # The main window came forward with the focus; back to the game (the
  # sink) by "Macro User / GM" again, which only hides the main window.
  main=$(wait_window "$MAIN_TITLE")
  click "$main" 76 96
  expect_form frmMain "loaded=1 visible=0"
  focus_sink
  LAYOUT=us
  press_expect F1 "${CR}/Boveda${CR}"
  # A copy killed outright leaves nothing that blocks the next start.
  kill -9 "$first"; wait "$first" 2>/dev/null
  wait_for 50 "[ -z \"\$(window 'Macro Usuarios / GM')\" ]"
  start_app "$WORK" "$BIN"
  if [ -n "$(wait_window "$MAIN_TITLE" 100)" ]; then ok; else fail "no start after a killed copy"; fi
  stop_all
}

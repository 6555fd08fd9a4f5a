# Two monitors, the primary one on the right.

# pointer_to <x> <y>: the pointer there, with the raw motion a mouse makes.
pointer_to() {
  xdotool mousemove "$1" "$2"
  xdotool mousemove_relative 1 0
  xdotool mousemove_relative -- -1 0
}

# The cursor readout counts from the primary monitor's top-left corner: with
# a monitor left of the primary one, x is negative there.
scenario_monitors() {
  log "--- two monitors, the primary one on the right"
  SCREEN_SIZE=2048x768 start_x "$WORK" || return
  xrandr --setmonitor left 1024/270x768/203+0+0 none >/dev/null
  xrandr --setmonitor '*right' 1024/270x768/203+1024+0 none >/dev/null
  start_app "$WORK" "$BIN"
  local main m
  main=$(wait_window "$MAIN_TITLE")
  [ -n "$main" ] || { fail "no main window"; return; }
  click "$main" 76 96
  m=$(wait_window "Macro Usuarios / GM")
  [ -n "$m" ] || { fail "no macro window"; return; }
  # The readout follows the pointer's raw motion, as a mouse makes it; an
  # absolute XTest move makes none, so a step there and back follows it.
  pointer_to 100 50
  expect_state frmMacro.MouseX.text "-924"
  expect_state frmMacro.MouseY.text "50"
  pointer_to 1030 7
  expect_state frmMacro.MouseX.text "6"
  expect_state frmMacro.MouseY.text "7"
  stop_all
}

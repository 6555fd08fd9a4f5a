# Each window as the window manager takes it, under openbox and xfwm4: an
# ordinary top-level window (transient for nothing), of its kind and kept off
# the task bar as its design says; the reference windows and the notepad
# placed away from the main menu; a rolled-up window unrolled by its menu
# button; a legend above the macro window; and the
# focus back on a window of ours when the stopwatch's report ends with Enter
# and when a window is closed with Alt+F4.
scenario_desktops() {
  desktops_under openbox
  desktops_under xfwm4
  WM=openbox
}

# role <window> <what> <type> <skip|show>: no WM_TRANSIENT_FOR, the window
# type, and whether it is kept off task bars and pagers.
role() {
  local id=$1 what=$2 type=$3 skip=$4 states
  if xprop -id "$id" WM_TRANSIENT_FOR | grep -q 'window id'; then
    fail "$WM, $what: $(xprop -id "$id" WM_TRANSIENT_FOR)"; else ok; fi
  if xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_$type"; then ok
  else fail "$WM, $what: $(xprop -id "$id" _NET_WM_WINDOW_TYPE)"; fi
  states=$(xprop -id "$id" _NET_WM_STATE)
  if [ "$skip" = skip ]; then
    if echo "$states" | grep -q SKIP_TASKBAR && echo "$states" | grep -q SKIP_PAGER; then ok
    else fail "$WM, $what is not kept off the task bar: $states"; fi
  elif echo "$states" | grep -q SKIP_TASKBAR; then fail "$WM, $what is kept off the task bar: $states"
  else ok; fi
}

# away <window> <what>: its frame's corner is not the main window's.
away() {
  local g m
  read -r _ _ gx gy <<<"$(geometry "$1")"
  read -r _ _ mx my <<<"$(geometry "$main")"
  if [ $(( (gx - mx) * (gx - mx) + (gy - my) * (gy - my) )) -gt 400 ]; then ok
  else fail "$WM, $2 opened at $gx,$gy, on the main window's corner $mx,$my"; fi
}

# above <upper> <lower> <what>: in the window manager's stacking order.
above() {
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x' |
    awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" '$1 == a {ai = NR} $1 == b {bi = NR} END {print (ai > bi && bi > 0) ? "above" : "below"}')
  if [ "$order" = above ]; then ok; else fail "$WM: $3"; fi
}

# ours_focused <what>: the active window is one of the program's.
ours_focused() {
  local a
  if wait_for 30 "a=\$(xdotool getactivewindow 2>/dev/null) && xdotool search --pid $APP_PID 2>/dev/null | grep -qx \"\$a\""; then ok
  else a=$(xdotool getactivewindow 2>/dev/null); fail "$WM, $1: the focus is on $a ($(xprop -id "${a:-0}" WM_NAME 2>/dev/null))"; fi
}

desktops_under() {
  WM=$1
  log "--- each window as the window manager takes it, under $WM"
  start_x "$WORK" || return
  start_sink || return
  start_app "$WORK" "$BIN"
  local main w q c box m lu
  main=$(wait_window "$MAIN_TITLE")
  [ -n "$main" ] || { fail "no main window"; stop_all; return; }
  role "$main" "main window" NORMAL skip

  click "$main" 76 16   # Comandos Game Master
  w=$(wait_window "Comandos Gm" 150)
  if [ -n "$w" ]; then
    role "$w" "Comandos Gm" NORMAL skip
    local fixed; fixed=$(xprop -id "$w" _NET_WM_ALLOWED_ACTIONS)
    if echo "$fixed" | grep -q _NET_WM_ACTION_CLOSE && ! echo "$fixed" | grep -Eq '_NET_WM_ACTION_(RESIZE|MAXIMIZE)'; then ok
    else fail "$WM, Comandos Gm: $fixed"; fi
    away "$w" "Comandos Gm"
    # Rolled up by the mouse wheel on its title bar (both window managers
    # shade so), it comes back unrolled by its menu button.
    local ax ay
    ax=$(xwininfo -id "$w" | awk '/Absolute upper-left X/ {print $NF}')
    ay=$(xwininfo -id "$w" | awk '/Absolute upper-left Y/ {print $NF}')
    xdotool mousemove "$((ax + 60))" "$((ay - 8))" click 4
    if wait_for 30 "xprop -id $w _NET_WM_STATE | grep -q SHADED"; then
      click "$main" 76 16
      if wait_for 30 "! xprop -id $w _NET_WM_STATE | grep -q SHADED"; then ok
      else fail "$WM: Comandos Gm stayed rolled up after its menu button"; fi
    else fail "$WM: Comandos Gm could not be rolled up: $(xprop -id "$w" _NET_WM_STATE)"; fi
    # Closed by the window manager's Alt+F4: the keyboard stays with us.
    close_window "$w"
    ours_focused "after Alt+F4 on Comandos Gm"
  else fail "$WM: Comandos Gm did not open"; fi

  # The map alone may be resized; no window may be maximised where the
  # window manager honours the hints (openbox offers to maximise any window
  # that can be resized).
  main=$(wait_window "$MAIN_TITLE")
  click "$main" 212 16   # Mapa
  local map
  map=$(wait_window "Mapa Velmora Online" 100)
  if [ -n "$map" ]; then
    role "$map" "the map" NORMAL skip
    local acts; acts=$(xprop -id "$map" _NET_WM_ALLOWED_ACTIONS)
    if echo "$acts" | grep -q _NET_WM_ACTION_RESIZE && { [ "$WM" = openbox ] || ! echo "$acts" | grep -q MAXIMIZE; }; then ok
    else fail "$WM, the map: $acts"; fi
    close_window "$map"
  else fail "$WM: the map did not open"; fi
  main=$(wait_window "$MAIN_TITLE")
  click "$main" 220 80   # Quests y Torneos
  q=$(wait_window "Quests / Torneos" 100)
  if [ -n "$q" ]; then
    role "$q" "the notepad" NORMAL skip
    away "$q" "the notepad"
    close_window "$q"
  else fail "$WM: the notepad did not open"; fi

  main=$(wait_window "$MAIN_TITLE")
  click "$main" 76 80    # Contador para Torneos
  c=$(wait_window "Contador")
  if [ -n "$c" ]; then
    click "$c" 88 36     # Stop: the report
    wait_for 30 '[ -n "$(report_box)" ]'
    box=$(report_box)
    if [ -n "$box" ]; then
      give_focus "$box"
      xdotool key Return
      wait_for 30 '[ -z "$(report_box)" ]'
      ours_focused "after the report ended with Enter"
    else fail "$WM: no report"; fi
    close_window "$c"
  else fail "$WM: the stopwatch did not open"; fi

  main=$(wait_window "$MAIN_TITLE")
  click "$main" 76 96    # Macro User / GM
  m=$(wait_window "Macro Usuarios / GM")
  if [ -n "$m" ]; then
    click "$m" 168 56    # Teclas
    lu=$(wait_window "Usuarios")
    if [ -n "$lu" ]; then
      role "$lu" "the user legend" NORMAL show
      above "$lu" "$m" "the legend opened under the macro window"
      shot "desktops-legend-$WM"
    else fail "$WM: the user legend did not open"; fi
  else fail "$WM: no macro window"; fi
  stop_all
}

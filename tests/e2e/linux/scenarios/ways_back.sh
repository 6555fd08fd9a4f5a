# Each window minimised through the window manager comes back by each of its
# ways back; a report opened from a window kept on top is above it. Under
# openbox, then xfwm4; under openbox the program then ends by SIGTERM while it
# types into xterm a command that needs spare keycodes.
scenario_ways_back() {
  ways_back_under openbox
  ways_back_under xfwm4
  WM=openbox
}

# viewable_focused <window> <what>: mapped, not hidden by the window manager,
# holding the focus, and in its place on screen (what is clicked next must
# reach it).
viewable_focused() {
  if wait_for 30 "xwininfo -id $1 | grep -q IsViewable && ! xprop -id $1 _NET_WM_STATE | grep -q HIDDEN && [ \"\$(xdotool getactivewindow)\" = $1 ] && in_place $1"
  then ok; else fail "$2: $(xwininfo -id "$1" | awk '/Map State/ {print $3}'), $(xprop -id "$1" _NET_WM_STATE), active $(xdotool getactivewindow), $(in_place "$1" && echo in place || echo not in place)"; fi
}
minimise() { xdotool windowminimize "$1"; wait_for 30 "xprop -id $1 _NET_WM_STATE | grep -q HIDDEN" || fail "$2 was not minimised"; }
# allowed <window> <what>: the window manager offers no maximise, and (where
# it honours the hints) no minimise either.
allowed() {
  local acts; acts=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  local no=MAXIMIZE
  [ "$WM" = xfwm4 ] && no='MINIMIZE|MAXIMIZE'
  if echo "$acts" | grep -q _NET_WM_ACTION_CLOSE && ! echo "$acts" | grep -Eq "_NET_WM_ACTION_($no)"; then ok
  else fail "$WM, $2: $acts"; fi
}

# ways_back_under <window manager>: one program, its steps in turn. They share
# `main` (the main window) and `first` (the program's pid).
ways_back_under() {
  WM=$1
  log "--- ways back to a minimised window, under $WM"
  start_x "$WORK" tray || return
  start_app "$WORK" "$BIN"
  local main first=$APP_PID
  main=$(wait_window "$MAIN_TITLE")
  [ -n "$main" ] || { fail "no main window"; return; }
  allowed "$main" "main window"
  ways_back_main
  ways_back_tool_window
  ways_back_report
  ways_back_legend || return
  [ "$WM" = openbox ] && ways_back_sigterm
  stop_all
}

# The main window: another start, and the icon.
ways_back_main() {
  minimise "$main" "main window"
  (cd "$WORK" && timeout 15 ./gm-tolvane >"$WORK/second.log" 2>&1) || fail "the second start: $(cat "$WORK/second.log")"
  viewable_focused "$main" "main window after another start"
  local icon
  icon=$(icon_window)
  if [ -n "$icon" ]; then
    minimise "$main" "main window"
    xdotool mousemove --window "$icon" 10 10 click --repeat 2 --delay 60 1
    viewable_focused "$main" "main window after the icon's double-click"
  else fail "no notification icon under $WM"; fi
}

# A tool window: its menu button.
ways_back_tool_window() {
  click "$main" 76 16
  local w
  w=$(wait_window "Comandos Gm" 150)
  if [ -n "$w" ]; then
    allowed "$w" "Comandos Gm"
    minimise "$w" "Comandos Gm"
    click "$main" 76 16
    viewable_focused "$w" "Comandos Gm after its menu button"
    close_window "$w"
  else fail "Comandos Gm did not open"; fi
}

# The report above the stopwatch kept on top.
ways_back_report() {
  click "$main" 76 80
  local c box
  c=$(wait_window "Contador")
  if [ -n "$c" ]; then
    click "$c" 20 85     # Siempre Visible
    expect_state frmContador.Check1.value "1"
    click "$c" 88 36     # Stop
    wait_for 30 '[ -n "$(report_box)" ]'
    box=$(report_box)
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x' |
      awk -v c="$(printf '0x%x' "$c")" -v b="$(printf '0x%x' "${box:-0}")" '$1 == c {ci = NR} $1 == b {bi = NR} END {print (bi > ci && ci > 0) ? "above" : "below"}')
    if [ -n "$box" ] && [ "$order" = above ]; then ok; else fail "$WM: the report is not above the stopwatch kept on top"; fi
    [ -n "$box" ] && { give_focus "$box"; xdotool key Return; wait_for 30 '[ -z "$(report_box)" ]'; }
    close_window "$c"
  else fail "stopwatch did not open"; fi
}

# A legend: "Teclas" in the macro window. Fails without a macro window.
ways_back_legend() {
  main=$(wait_window "$MAIN_TITLE")
  click "$main" 76 96
  local m lu
  m=$(wait_window "Macro Usuarios / GM")
  [ -n "$m" ] || { fail "no macro window"; return 1; }
  click "$m" 168 56
  lu=$(wait_window "Usuarios")
  if [ -n "$lu" ]; then
    allowed "$lu" "the user legend"
    minimise "$lu" "the user legend"
    # xfwm4 leaves no window focused then, and takes the first click on one
    # for itself.
    give_focus "$m"
    click "$m" 168 56
    viewable_focused "$lu" "the user legend after Teclas"
    close_window "$lu"
  else fail "user legend did not open"; fi
}

# SIGTERM while a command is being typed into xterm under a layout without
# Latin letters (its letters go on spare keycodes), with part of it still
# waiting for a keycode: the rest is typed all the same, then the keymap is
# as it was, no icon, no lock, and a new start runs at once. A second signal
# ends it at once.
ways_back_sigterm() {
  local lock xtest cap="$WORK/sigterm.bin" xt rc t0
  lock=$(readlink /proc/"$first"/fd/* 2>/dev/null | grep -m1 'gm-tolvane-.*\.lock$')
  keyboard_layout ru
  # Six spare keycodes left, fewer than F3's characters need: the ones after
  # the first six wait until a keycode is free again, two seconds on (the
  # end then comes some 4 s after F3; with every keycode free, 2 s).
  local kc fill=()
  for kc in $(xmodmap -pke | awk '$3 == "=" && NF == 3 {print $2}' | head -n -6); do fill+=(-e "keycode $kc = XF86Launch1"); done
  xmodmap "${fill[@]}"
  xtest=$(xinput list --id-only "Virtual core XTEST keyboard")
  { xkbcomp -xkb "$DISPLAY" - 2>/dev/null; xkbcomp -xkb -i "$xtest" "$DISPLAY" - 2>/dev/null; } >"$WORK/before.xkb"
  # xterm in raw mode keeps every byte it is typed; the command's first one
  # (Enter) sends the signal.
  : >"$cap"
  xterm -geometry 60x8+300+400 -T sigterm -e python3 -c '
import os, signal, sys, tty
tty.setraw(0)
cap = open(sys.argv[1], "ab", buffering=0)
open(sys.argv[2], "w").close()
sent = False
while b := os.read(0, 1):
    cap.write(b)
    if b == b"\r" and not sent:
        os.kill(int(sys.argv[3]), signal.SIGTERM)
        sent = True
' "$cap" "$WORK/xterm-ready" "$first" >"$WORK/xterm.log" 2>&1 &
  PIDS+=($!)
  wait_for 100 "[ -e '$WORK/xterm-ready' ]" && xt=$(wait_window sigterm)
  { [ -n "$xt" ] && give_focus "$xt"; } || { fail "no xterm to type into: $(cat "$WORK/xterm.log")"; return; }
  t0=$(date +%s%N)
  xdotool keydown F3 sleep 0.1 keyup F3
  # The end waits no more than 8 s.
  if wait_for 100 "! kill -0 $first"; then wait "$first" 2>/dev/null; rc=$?
  else rc="none: still running"; kill -KILL "$first"; fi
  log "ended $(( ($(date +%s%N) - t0) / 1000000 )) ms after F3, status $rc"
  if [ "$rc" = 143 ]; then ok; else fail "SIGTERM: exit status $rc"; fi
  if python3 "$here/../clients/capture.py" "$cap" 0 "${USER_TEXT[2]}" >"$WORK/check.out"; then ok
  else fail "SIGTERM while typing F3 into xterm: $(cat "$WORK/check.out")"; fi
  { xkbcomp -xkb "$DISPLAY" - 2>/dev/null; xkbcomp -xkb -i "$xtest" "$DISPLAY" - 2>/dev/null; } >"$WORK/after.xkb"
  if cmp -s "$WORK/before.xkb" "$WORK/after.xkb"; then ok
  else fail "keymap changed after SIGTERM: $(diff "$WORK/before.xkb" "$WORK/after.xkb" | head -6 | tr '\n' ' ')"; fi
  if icon_present; then fail "icon left behind after SIGTERM"; else ok; fi
  if [ -n "$lock" ] && flock -n "$lock" true; then ok; else fail "lock '$lock' still held after SIGTERM"; fi
  keyboard_layout us
  start_app "$WORK" "$BIN"
  if [ -n "$(wait_window "$MAIN_TITLE" 50)" ] && kill -0 "$APP_PID"; then ok
  else fail "no new start after SIGTERM"; fi
  kill -INT "$APP_PID"; kill -INT "$APP_PID"
  if wait_for 20 "! kill -0 $APP_PID"; then ok; else fail "two signals did not end the program"; fi
}

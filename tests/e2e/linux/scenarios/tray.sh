# With a notification area (trayer): one program on one X server, taken
# through its windows in turn. Each step starts where the one before left
# off; they share `main` (the main window), a local of scenario_tray.
scenario_tray() {
  log "--- with a notification area"
  local main
  tray_start || return
  tray_help
  tray_icon
  tray_windows
  tray_notepad
  tray_stopwatch
  tray_macro
  tray_last_window
}

# The splash, then the main window: the order they come in, its size and place.
tray_start() {
  start_x "$WORK" tray || return
  start_sink || return
  start_app "$WORK" "$BIN"
  main=$(wait_window "$MAIN_TITLE")
  [ -n "$main" ] || { fail "no main window"; return 1; }
  wait_for 30 "grep -q 'shown frmMain' '$STATE.log'"
  if [ "$(grep -E 'frmCargar|frmMain' "$STATE.log" | head -4 | tr '\n' ' ')" = \
       "loaded frmCargar shown frmCargar unloaded frmCargar loaded frmMain " ]; then ok
  else fail "start-up order: $(tr '\n' ' ' <"$STATE.log")"; fi
  expect_state frmCargar.PB.value "" 1   # the splash is gone
  # 4305 x 2010 twips = 287 x 134 pixels; the frame's corner at the screen's.
  if [ "$(geometry "$main")" = "287 134 0 0" ]; then ok; else fail "main geometry $(geometry "$main")"; fi
  expect_state frmMain.txtInformacion.text ""
  shot main "$main"
}

# Hover help.
tray_help() {
  xdotool mousemove --window "$main" 212 16; expect_state frmMain.txtInformacion.text "Mapa del Mundo, y un buscador."
  xdotool mousemove --window "$main" 76 96; expect_state frmMain.txtInformacion.text "Macro que sirve para GMs y Users"
  xdotool mousemove --window "$main" 284 60; expect_state frmMain.txtInformacion.text "By Marnoc"
  # The help box itself: no change (an absence, so a quiet 200 ms).
  xdotool mousemove --window "$main" 100 125; sleep 0.2
  expect_state frmMain.txtInformacion.text "By Marnoc"
  # A help text that wraps shows its first line only, nothing of the second.
  xdotool mousemove --window "$main" 76 32
  expect_state frmMain.txtInformacion.text "Npc Comunes, porejemplo el monje, el comerciante,etc"
  shot main-help "$main"
  pixels one-line main-help 9 113 271 17 404040
}

# Systray hides; a double-click on the icon brings the window back.
tray_icon() {
  local icon
  icon=$(icon_window)
  if [ -n "$icon" ]; then ok; else fail "no notification icon"; fi
  click "$main" 212 48
  expect_form frmMain "loaded=1 visible=0"
  if [ -n "$icon" ]; then
    # One click alone shows nothing: an absence, looked at after 300 ms.
    xdotool mousemove --window "$icon" 10 10 click 1; sleep 0.3
    expect_form frmMain "loaded=1 visible=0"
    xdotool click --repeat 2 --delay 60 1
    expect_form frmMain "loaded=1 visible=1"
    expect_state frmMain.txtInformacion.text "By Marnoc"
  fi
}

# Every window, with a screenshot.
tray_windows() {
  local spec name x y
  for spec in "76 16 Comandos Gm:comandos" "212 16 Mapa Velmora Online:mapa" \
              "76 32 NPC Comunes:npc" "212 32 Reglamento:reglamento" \
              "76 48 Listado de NPC - HOSTILES:hostiles" \
              "76 64 Lista de Objetos \\(Util para editar Charfiles\\):objetos" \
              "212 64 Creditos:creditos" "212 96 Informacion de tu PC:info"; do
    name=${spec#* * }; x=${spec%% *}; y=${spec#* }; y=${y%% *}
    click "$main" "$x" "$y"
    local w
    w=$(wait_window "${name%%:*}")
    if [ -n "$w" ]; then
      ok; shot "${name##*:}" "$w"
      case ${name##*:} in
        comandos|npc|hostiles|reglamento)
          # A read-only reference box in the system's window colour: the
          # inside of the box, left of its scroll bar.
          local cw ch
          read -r cw ch _ < <(geometry "$w")
          pixels background "${name##*:}" 12 12 $((cw - 48)) $((ch - 24)) ffffff ;;
      esac
      close_window "$w"
    else fail "window ${name%%:*} did not open"; fi
  done
  expect_form frmMain "loaded=1 visible=1"
}

# The notepad writes and reads quests.dat with the designed bytes.
tray_notepad() {
  click "$main" 212 80
  local q
  q=$(wait_window "Quests / Torneos")
  if [ -n "$q" ]; then
    notepad_undo "$q"
    notepad_save "$q"
    notepad_ansi "$q"
    notepad_utf8 "$q"
    notepad_every_byte "$q"
    notepad_primary "$q"
    notepad_replaced "$q"
    notepad_utf16 "$q"
    notepad_to_utf8 "$q"
    notepad_long_line "$q"
    notepad_close_asks "$q"
  else
    fail "notepad did not open"
  fi
}

# The stopwatch counts; "Stop" shows the report titled Gm_tolvane.
tray_stopwatch() {
  main=$(window "$MAIN_TITLE")
  click "$main" 76 80
  local c box secs
  c=$(wait_window "Contador")
  expect_form frmMain "loaded=0 visible=0"
  [ -n "$c" ] || { fail "stopwatch did not open"; return; }
  expect_state frmContador.MiliSegundos.text "0"
  # Every counter's "0" whole: the ":" beside a counter never covers it.
  shot contador-zero "$c"
  pixels same-glyphs contador-zero 8 15 16 8 32 56 80
  click "$c" 36 36     # Comenzar
  expect_state frmContador.MiliSegundos.text "2" 40
  shot contador "$c"
  click "$c" 88 36     # Stop
  wait_for 30 '[ -n "$(report_box)" ]'
  box=$(report_box)
  if [ -n "$box" ]; then ok; shot report "$box"; give_focus "$box"; xdotool key Return; wait_for 30 '[ -z "$(report_box)" ]'
  else fail "no report box titled Gm_tolvane"; fi
  secs=$(state frmContador.MiliSegundos.text)
  sleep 1.3   # longer than a second: a stopwatch still counting would show it
  if [ "$(state frmContador.MiliSegundos.text)" = "$secs" ]; then ok; else fail "stopwatch still counting after Stop"; fi
  close_window "$c"
  expect_form frmMain "loaded=1 visible=1"
}

# The macro window takes the main window's place.
tray_macro() {
  main=$(wait_window "$MAIN_TITLE")
  click "$main" 76 96
  local m
  m=$(wait_window "Macro Usuarios / GM")
  expect_form frmMain "loaded=1 visible=0"
  expect_state frmMacro.Status.text "Usuarios"
  [ -n "$m" ] || return 0
  shot macro "$m"
  macro_legends "$m"
  macro_held_key
  macro_repeats
  # Closing the macro window brings the main window back.
  close_window "$m"
  expect_form frmMain "loaded=1 visible=1"
}

# Closing the last window ends the program and takes the icon away.
tray_last_window() {
  main=$(wait_window "$MAIN_TITLE")
  close_window "$main"
  if wait_for 50 "! kill -0 $APP_PID"; then ok; else fail "the program did not end with its last window"; fi
  if wait_for 30 '! icon_present'; then ok; else fail "icon left behind at exit"; fi
  stop_all
}

# ------------------------------------------------------------- the notepad
# Each step takes the notepad's window and leaves it open.

# Typing, then undo a word at a time and redo (Ctrl+Y, Ctrl+Shift+Z).
notepad_undo() {
  local q=$1
  give_focus "$q"
  xdotool type --delay 20 "Juan"; xdotool key Return; xdotool type --delay 20 "Pedro"
  expect_state frmQuests.txtContenido.text 'Juan\r\nPedro'
  xdotool key --clearmodifiers ctrl+z
  expect_state frmQuests.txtContenido.text 'Juan\r\n'
  xdotool key --clearmodifiers ctrl+z
  expect_state frmQuests.txtContenido.text ''
  xdotool key --clearmodifiers ctrl+y
  expect_state frmQuests.txtContenido.text 'Juan\r\n'
  xdotool key --clearmodifiers ctrl+shift+z
  expect_state frmQuests.txtContenido.text 'Juan\r\nPedro'
  # A selection typed over, undone in two steps.
  xdotool key --clearmodifiers shift+Home; xdotool type --delay 20 "Ana"
  expect_state frmQuests.txtContenido.text 'Juan\r\nAna'
  xdotool key --clearmodifiers ctrl+z
  expect_state frmQuests.txtContenido.text 'Juan\r\nPedro'
}

# "Guardar" by a click and by Enter, then "Limpiar" undone and redone.
notepad_save() {
  local q=$1
  click "$q" 220 88   # Guardar
  wait_for 20 "[ -f '$WORK/quests.dat' ]"
  if [ "$(od -An -tx1 "$WORK/quests.dat" | tr -d ' \n')" = "4a75616e0d0a506564726f0d0a" ]; then ok
  else fail "quests.dat: $(od -An -tx1 "$WORK/quests.dat")"; fi
  # Enter on the focused "Guardar" saves as well (a press on the button that
  # slides off before the release gives it the focus without a click).
  rm -f "$WORK/quests.dat"
  xdotool mousemove --window "$q" 220 88 mousedown 1 mousemove --window "$q" 220 150 mouseup 1
  sleep 0.2   # a save would come at once; that none does has no event to wait for
  [ -f "$WORK/quests.dat" ] && fail "a press that slid off Guardar saved"
  xdotool key Return
  if wait_for 20 "[ -f '$WORK/quests.dat' ]"; then ok; else fail "Enter on Guardar wrote no quests.dat"; fi
  expect_state frmQuests.txtContenido.text 'Juan\r\nPedro'
  click "$q" 220 120  # Limpiar, which the next undo takes back
  expect_state frmQuests.txtContenido.text ''
  xdotool key --clearmodifiers ctrl+z
  expect_state frmQuests.txtContenido.text 'Juan\r\nPedro'
  xdotool key --clearmodifiers ctrl+y
  expect_state frmQuests.txtContenido.text ''
}

# An ANSI CR LF list opened, saved, opened and saved again: the same
# bytes, without a line more at each save.
notepad_ansi() {
  local q=$1
  printf 'Mu\xf1oz\r\nPe\xf1a\r\n' >"$WORK/quests.dat"
  cp "$WORK/quests.dat" "$WORK/quests.orig"
  local round inode
  for round in 1 2; do
    click "$q" 220 56   # Abrir Personajes
    expect_state frmQuests.txtContenido.text 'Muñoz\r\nPeña'
    [ "$round" = 1 ] && shot quests "$q"
    inode=$(stat -c %i "$WORK/quests.dat")
    click "$q" 220 88   # Guardar (a new file put in the old one's place)
    wait_for 30 "[ \"\$(stat -c %i '$WORK/quests.dat')\" != '$inode' ]" || fail "Guardar wrote nothing"
  done
  if cmp -s "$WORK/quests.dat" "$WORK/quests.orig"; then ok
  else fail "quests.dat after two opens and saves: $(od -An -tx1 "$WORK/quests.dat")"; fi
}

# quests.dat's bytes as one line of hex pairs.
quests_hex() { od -An -tx1 -v "$WORK/quests.dat" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# A list as a Linux editor writes it, UTF-8 with LF line ends: shown with
# its accents, a name with "ñ" typed (on the Spanish keyboard's own ñ key)
# and saved in UTF-8 with LF, every other byte as it was.
notepad_utf8() {
  local q=$1 want
  printf '\xc3\x91and\xc3\xba - s\xc3\xa1bado\nMarnoc\n' >"$WORK/quests.dat"
  click "$q" 220 56   # Abrir Personajes
  expect_state frmQuests.txtContenido.text 'Ñandú - sábado\r\nMarnoc'
  shot quests-utf8 "$q"
  keyboard_layout es   # the server tells its clients before any key that follows
  xdotool key --clearmodifiers ctrl+End Return; xdotool type --delay 40 "Muñoz"
  expect_state frmQuests.txtContenido.text 'Ñandú - sábado\r\nMarnoc\r\nMuñoz'
  keyboard_layout us
  click "$q" 220 88   # Guardar
  want=$(printf '\xc3\x91and\xc3\xba - s\xc3\xa1bado\nMarnoc\nMu\xc3\xb1oz\n' | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  wait_for 30 "[ \"\$(quests_hex)\" = '$want' ]" &&
    iconv -f UTF-8 -t UTF-8 "$WORK/quests.dat" >/dev/null && ok ||
    fail "the UTF-8 list after an edit: $(od -An -tx1 -v "$WORK/quests.dat")"
}

# Every byte survives an edit elsewhere: a non-breaking space, a lone LF
# inside a line, a NUL. One character typed at the end of the text.
notepad_every_byte() {
  local q=$1 want
  printf 'Pe\xf1a\xa0uno\ndos\x00tres\r\nfin' >"$WORK/quests.dat"
  click "$q" 220 56   # Abrir Personajes
  wait_for 30 "grep -q '^frmQuests.txtContenido.bytes=24\$' '$STATE'" || fail "the file with NUL and LF did not open"
  xdotool key --clearmodifiers ctrl+End; xdotool type --delay 20 "x"
  wait_for 30 "grep -q '^frmQuests.txtContenido.bytes=25\$' '$STATE'" || fail "the typed character did not arrive"
  shot quests-symbols
  click "$q" 220 88   # Guardar
  want="50 65 f1 61 a0 75 6e 6f 0a 64 6f 73 00 74 72 65 73 0d 0a 66 69 6e 78"
  wait_for 30 "[ \"\$(quests_hex)\" = '$want' ]" && ok ||
    fail "quests.dat after an edit: $(od -An -tx1 -v "$WORK/quests.dat")"
}

# X11's conventions: a triple-click selects the last line, "finx", and offers
# it as the primary selection, which the middle button pastes into the
# objects list (Qt's own box); a word selected there comes back into the
# notepad the same way.
notepad_primary() {
  local q=$1 n
  n=$(state pointer.releases)
  xdotool mousemove --window "$q" 20 44 click --repeat 3 --delay 60 1
  released "$n" 3
  click "$main" 76 64
  local o before
  o=$(wait_window "Lista de Objetos \\(Util para editar Charfiles\\)")
  if [ -n "$o" ]; then
    wait_for 30 "[ -n \"\$(state frmObjetos.Text1.bytes)\" ]"
    before=$(state frmObjetos.Text1.bytes)
    xdotool mousemove --window "$o" 40 40 click 2
    wait_for 30 "[ \"\$(state frmObjetos.Text1.bytes)\" = $((before + 4)) ]" && ok ||
      fail "the middle button did not paste the line (bytes $before -> $(state frmObjetos.Text1.bytes))"
    n=$(state pointer.releases)
    xdotool mousemove --window "$o" 40 40 click --repeat 2 --delay 60 1
    released "$n" 2
    xdotool mousemove --window "$q" 20 70 click 2
    wait_for 30 "[ \"\$(state frmQuests.txtContenido.bytes)\" -gt 25 ]" && ok ||
      fail "the word selected in the objects list did not paste into the notepad"
    shot quests-primary
    close_window "$o"
    expect_form frmObjetos "loaded=0 visible=0"
  else fail "the objects list did not open"; fi
}

# A line of 20,000 characters, never shown before: End on it scrolls to the
# scroll bar's very end, with the caret at the view's right edge.
notepad_long_line() {
  local q=$1
  { printf 'Corto\r\n'; printf 'abcdefghij%.0s' $(seq 2000); printf '\r\nfin'; } >"$WORK/quests.dat"
  click "$q" 220 56   # Abrir Personajes
  wait_for 30 "grep -q '^frmQuests.txtContenido.bytes=20012\$' '$STATE'" || fail "the long line did not open"
  xdotool key --clearmodifiers ctrl+Home Down End
  local hs cx
  if wait_for 30 "[ \"\$(state frmQuests.txtContenido.hscroll | awk '\$1 == \$2 && \$2 > 0')\" ] &&
      [ \"\$(state frmQuests.txtContenido.caretx | awk '\$1 >= \$2 - 3 && \$1 < \$2')\" ]"; then ok
  else
    hs=$(state frmQuests.txtContenido.hscroll); cx=$(state frmQuests.txtContenido.caretx)
    fail "End on a long line: scroll (value max) $hs, caret (x width) $cx"
  fi
  shot quests-long-line "$q"
}

# A list another program saved over after "Abrir Personajes" (a new file
# renamed over it, as editors save): "Guardar" asks, and "No" (Enter, the
# default) leaves that program's file on the disk and the text in the box.
notepad_replaced() {
  local q=$1 box
  printf 'Ana\r\nBeto\r\n' >"$WORK/quests.dat"
  click "$q" 220 56   # Abrir Personajes
  expect_state frmQuests.txtContenido.text 'Ana\r\nBeto'
  printf 'Ana\r\nBeto\r\nDora\r\n' >"$WORK/quests.new" && mv "$WORK/quests.new" "$WORK/quests.dat"
  give_focus "$q" || fail "the notepad could not be given the focus"
  xdotool key --clearmodifiers ctrl+End; xdotool type --delay 20 "Zed"
  expect_state frmQuests.txtContenido.text 'Ana\r\nBetoZed'
  click "$q" 220 88   # Guardar
  wait_for 30 '[ -n "$(report_box)" ]'
  box=$(report_box)
  if [ -n "$box" ]; then
    ok; shot quests-replaced "$box"
    give_focus "$box" || fail "the question could not be given the focus"; xdotool key Return
    wait_for 30 '[ -z "$(report_box)" ]' || fail "No did not close the question"
    if [ "$(quests_hex)" = "41 6e 61 0d 0a 42 65 74 6f 0d 0a 44 6f 72 61 0d 0a" ]; then ok
    else fail "No wrote over the other program's list: $(quests_hex)"; fi
    expect_state frmQuests.txtContenido.text 'Ana\r\nBetoZed'
  else fail "Guardar wrote over another program's save without asking: $(quests_hex)"; fi
}

# A list Windows Notepad saved as "Unicode" (UTF-16 LE after FF FE): shown
# as its text, and after an edit written back in UTF-16.
notepad_utf16() {
  local q=$1
  printf '\xff\xfeJ\x00o\x00s\x00\xe9\x00\r\x00\n\x00\x16\x04o\x00r\x00a\x00\r\x00\n\x00' >"$WORK/quests.dat"
  click "$q" 220 56   # Abrir Personajes
  expect_state frmQuests.txtContenido.text 'José\r\nЖora'
  give_focus "$q" || fail "the notepad could not be given the focus"
  xdotool key --clearmodifiers ctrl+End; xdotool type --delay 20 "X"
  expect_state frmQuests.txtContenido.text 'José\r\nЖoraX'
  click "$q" 220 88   # Guardar
  local want="ff fe 4a 00 6f 00 73 00 e9 00 0d 00 0a 00 16 04 6f 00 72 00 61 00 58 00 0d 00 0a 00"
  wait_for 30 "[ \"\$(quests_hex)\" = '$want' ]" && ok || fail "the UTF-16 list after an edit: $(quests_hex)"
  [ "$(iconv -f UTF-16 -t UTF-8 "$WORK/quests.dat" | tr -d '\r' | paste -sd'|')" = "José|ЖoraX" ] && ok ||
    fail "the saved list does not read back as UTF-16"
}

# A name the Windows-1252 list cannot hold: the message offers UTF-8, and
# "Sí" (Enter) saves the list so.
notepad_to_utf8() {
  local q=$1 box
  printf 'Ana\r\n' >"$WORK/quests.dat"
  click "$q" 220 56   # Abrir Personajes
  expect_state frmQuests.txtContenido.text 'Ana'
  give_focus "$q" || fail "the notepad could not be given the focus"
  # Typed under ru, as its user would: xdotool binds a character the keymap
  # lacks to a scratch keycode for one key and unbinds it at once, and a
  # client that reads the keymap late (a loaded machine) loses that key.
  keyboard_layout ru
  xdotool key --clearmodifiers ctrl+End Return; xdotool type --delay 40 "Жора"
  expect_state frmQuests.txtContenido.text 'Ana\r\nЖора'
  keyboard_layout us
  click "$q" 220 88   # Guardar
  wait_for 30 '[ -n "$(report_box)" ]'
  box=$(report_box)
  if [ -n "$box" ]; then
    ok; shot quests-to-utf8 "$box"
    give_focus "$box" || fail "the question could not be given the focus"; xdotool key Return
    local want="41 6e 61 0d 0a d0 96 d0 be d1 80 d0 b0 0d 0a"
    wait_for 30 "[ \"\$(quests_hex)\" = '$want' ]" && ok || fail "Sí did not save the list as UTF-8: $(quests_hex)"
  else fail "no question for a name the list cannot hold"; fi
}

# Closing with names not saved asks: "Cancelar" (Escape) keeps the window
# and its text, "Sí" (Enter) saves them and the window closes.
notepad_close_asks() {
  local q=$1 box
  rm -f "$WORK/quests.dat"
  give_focus "$q" || fail "the notepad could not be given the focus"
  xdotool key --clearmodifiers ctrl+End; xdotool type --delay 20 "Carla"
  wait_for 30 "state frmQuests.txtContenido.text | grep -q 'finCarla\$'" || fail "the name did not arrive"
  close_window "$q"
  wait_for 30 '[ -n "$(report_box)" ]'
  box=$(report_box)
  if [ -n "$box" ]; then
    ok; shot quests-ask "$box"
    give_focus "$box" || fail "the question could not be given the focus"; xdotool key Escape
    wait_for 30 '[ -z "$(report_box)" ]' || fail "Cancelar did not close the question"
    expect_form frmQuests "loaded=1 visible=1"
    state frmQuests.txtContenido.text | grep -q 'finCarla$' && ok || fail "Cancelar lost the text"
    [ -f "$WORK/quests.dat" ] && fail "Cancelar saved"
  else fail "closing with names not saved asked nothing"; fi
  close_window "$q"
  wait_for 30 '[ -n "$(report_box)" ]'
  box=$(report_box)
  if [ -n "$box" ]; then
    give_focus "$box" || fail "the question could not be given the focus"; xdotool key Return
    expect_form frmQuests "loaded=0 visible=0"
    if wait_for 30 "[ \"\$(tail -c 8 '$WORK/quests.dat' 2>/dev/null)\" = finCarla ]"; then ok
    else fail "Sí did not save: $(tail -c 16 "$WORK/quests.dat" 2>/dev/null | od -An -c)"; fi
  else fail "the second close asked nothing"; fi
}

# ------------------------------------------------------- the macro window
# The commands of each profile, as the sink receives them; the keys without
# a command type nothing.
users_keys() {
  local i
  for i in "${!USER_KEYS[@]}"; do press_expect "${USER_KEYS[i]}" "${USER_TEXT[i]}"; done
  press_expect F5 ""
  press_expect F10 ""
}
gm_keys() {
  local i
  for i in "${!GM_KEYS[@]}"; do press_expect "${GM_KEYS[i]}" "${GM_TEXT[i]}"; done
  press_expect F9 ""
}

# The key legends, and both profiles' keys under us and es, with the sink
# focused; the users' profile again at the end.
macro_legends() {
  local m=$1
  click "$m" 168 56    # Teclas
  local lu
  lu=$(wait_window "Usuarios")
  if [ -n "$lu" ]; then ok; shot legend-usuarios "$lu"
    if [ "$(geometry "$lu" | cut -d' ' -f3-)" = "0 0" ]; then ok; else fail "user legend at $(geometry "$lu")"; fi
    close_window "$lu"; else fail "user legend did not open"; fi

  for LAYOUT in us es; do
    keyboard_layout "$LAYOUT"
    click "$m" 48 16     # Usuarios
    expect_state frmMacro.Status.text "Usuarios"
    focus_sink
    users_keys
    click "$m" 48 48     # Game Master
    expect_state frmMacro.Status.text "Game Master"
    focus_sink
    gm_keys
  done
  LAYOUT=us; keyboard_layout us
  click "$m" 48 48
  click "$m" 168 56
  local lg
  lg=$(wait_window "GM")
  if [ -n "$lg" ]; then ok; shot legend-gm "$lg"; close_window "$lg"; else fail "GM legend did not open"; fi
  click "$m" 48 16
  expect_state frmMacro.Status.text "Usuarios"
  focus_sink
}

# A held key types once.
macro_held_key() {
  : >"$SINK_TYPED"
  # Held 1.2 s, past the keyboard's own repeat; then 300 ms in which no
  # second command may come.
  xdotool keydown F2; sleep 1.2; xdotool keyup F2; sleep 0.3
  if [ "$(cat -v "$SINK_TYPED")" = "^M/Online^M" ]; then ok; else fail "held F2 typed '$(cat -v "$SINK_TYPED")'"; fi
}

# F9 and F6 switch the once-a-second repeats on, and off again.
macro_repeats() {
  : >"$SINK_TYPED"
  # The repeats are the behaviour in time: pressed as a hand does, then
  # counted over 2.6 s, and seen to stop over 1.5 s.
  xdotool keydown F9 keydown F6; sleep 0.12; xdotool keyup F9 keyup F6
  sleep 2.6
  local n1 n2 n3
  n1=$(tr -cd 'O' <"$SINK_TYPED" | wc -c)
  # Each tick types the code-17 character, then "O" (a tick may fall
  # between the two presses).
  if [ "$n1" -ge 2 ] && [ "$n1" -le 3 ] && cat -v "$SINK_TYPED" | grep -qE '^(\^Q|O)?(\^QO)+$'; then ok
  else fail "repeats: '$(cat -v "$SINK_TYPED")'"; fi
  xdotool keydown F9 keydown F6; sleep 0.12; xdotool keyup F9 keyup F6
  sleep 0.3
  n2=$(stat -c %s "$SINK_TYPED")
  sleep 1.5
  n3=$(stat -c %s "$SINK_TYPED")
  if [ "$n2" = "$n3" ]; then ok; else fail "repeats go on after F9/F6 again"; fi
}

#!/usr/bin/env bash
# End-to-end tests of the Linux program: the real program (test build, with
# its state dump) under Xvfb and openbox, once with a notification area
# (trayer) and once without; a sink of ours holds the focus and logs what
# it receives.
#
#   tests/e2e/linux/run.sh <build dir>
#
# Screenshots of every window go to <build dir>/e2e-shots.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
BUILD="$(cd "${1:-build}" && pwd)"
BIN="$BUILD/e2e/gm-tolvane-e2e"
SINK_BIN="$BUILD/e2e/x11_sink"
SHOTS="$BUILD/e2e-shots"
. "$here/lib.sh"

for b in "$BIN" "$SINK_BIN"; do
  [ -x "$b" ] || { echo "e2e: missing $b (build the targets gm-tolvane-e2e and x11_sink)"; exit 1; }
done
mkdir -p "$SHOTS"
WORK="$(mktemp -d /tmp/gt-e2e.XXXXXX)"
trap 'stop_all; rm -rf "$WORK"' EXIT
trap 'exit 143' TERM INT   # a time limit still stops what was started

CR=$'\r'

# ---------------------------------------------------------------- the sink
SINK=""
SINK_TYPED=""
start_sink() {
  SINK_TYPED="$WORK/typed.bin"
  : >"$SINK_TYPED"
  local try pid
  for try in 1 2 3; do   # on a busy machine its first focus request can miss
    : >"$WORK/sink.out"
    "$SINK_BIN" "$WORK/sink-events.log" "$SINK_TYPED" >"$WORK/sink.out" 2>&1 &
    pid=$!
    PIDS+=($pid)
    if wait_for 50 "[ -s '$WORK/sink.out' ]" && sleep 0.5 && kill -0 "$pid" 2>/dev/null; then
      SINK=$(head -1 "$WORK/sink.out")
      return 0
    fi
  done
  fail "sink did not start: $(cat "$WORK/sink.out")"
  return 1
}
focus_sink() { xdotool windowactivate --sync "$SINK" >/dev/null 2>&1; sleep 0.1; }

# press_expect <key> <text>: a short press of <key>, with the sink focused,
# types exactly <text>.
press_expect() {
  local key=$1 want=$2
  : >"$SINK_TYPED"
  xdotool keydown "$key"; sleep 0.2; xdotool keyup "$key"
  wait_for 30 "[ \$(stat -c %s '$SINK_TYPED') -ge ${#want} ]"
  sleep 0.15
  local got
  got=$(cat -v "$SINK_TYPED")
  if [ "$got" = "$(printf '%s' "$want" | cat -v)" ]; then ok; else fail "$key ($LAYOUT): typed '$got', expected '$(printf '%s' "$want" | cat -v)'"; fi
}

users_keys() {
  press_expect F1 "${CR}/Boveda${CR}"
  press_expect F2 "${CR}/Online${CR}"
  press_expect F3 "${CR}/Resucitar${CR}${CR}/Curar${CR}"
  press_expect F4 "${CR}/OnlineGm${CR}"
  press_expect F7 "${CR}/Meditar${CR}"
  press_expect F8 "${CR}/Comerciar${CR}"
  press_expect F12 "${CR}/Salir${CR}"
  press_expect F5 ""
  press_expect F10 ""
}
gm_keys() {
  press_expect F1 "${CR}/Show sos${CR}"
  press_expect F2 "${CR}/Online${CR}"
  press_expect F3 "${CR}/Telep yo 1 50 50${CR}${CR}/Curar${CR}"
  press_expect F4 "${CR}/Teleploc${CR}"
  press_expect F6 "${CR}/Mata${CR}"
  press_expect F7 "${CR}/Meditar${CR}"
  press_expect F8 "${CR}/Comerciar${CR}"
  press_expect F12 "${CR}/Salir${CR}"
  press_expect F9 ""
}

# The message box: titled Gm_tolvane like the icon, but larger than it.
report_box() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Gm_tolvane$' 2>/dev/null); do
    if xwininfo -id "$id" | grep -q 'Width: [0-9][0-9][0-9]'; then echo "$id"; return; fi
  done
}

# ============================================================ with a tray
scenario_tray() {
  log "--- with a notification area"
  start_x "$WORK" tray || return
  start_sink || return
  start_app "$WORK" "$BIN"

  # The splash, then the main window.
  local main
  main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
  [ -n "$main" ] || { fail "no main window"; return; }
  wait_for 30 "grep -q 'shown frmMain' '$STATE.log'"
  if [ "$(grep -E 'frmCargar|frmMain' "$STATE.log" | head -4 | tr '\n' ' ')" = \
       "loaded frmCargar shown frmCargar unloaded frmCargar loaded frmMain " ]; then ok
  else fail "start-up order: $(tr '\n' ' ' <"$STATE.log")"; fi
  expect_state frmCargar.PB.value "" 1   # the splash is gone
  # 4305 x 2010 twips = 287 x 134 pixels; the frame's corner at the screen's.
  if [ "$(geometry "$main")" = "287 134 0 0" ]; then ok; else fail "main geometry $(geometry "$main")"; fi
  expect_state frmMain.txtInformacion.text ""
  shot main "$main"

  # Hover help.
  xdotool mousemove --window "$main" 212 16; expect_state frmMain.txtInformacion.text "Mapa del Mundo, y un buscador."
  xdotool mousemove --window "$main" 76 96; expect_state frmMain.txtInformacion.text "Macro que sirve para GMs y Users"
  xdotool mousemove --window "$main" 284 60; expect_state frmMain.txtInformacion.text "By Marnoc"
  xdotool mousemove --window "$main" 100 125; sleep 0.2   # the help box itself: no change
  expect_state frmMain.txtInformacion.text "By Marnoc"
  # A help text that wraps shows its first line only, nothing of the second.
  xdotool mousemove --window "$main" 76 32
  expect_state frmMain.txtInformacion.text "Npc Comunes, porejemplo el monje, el comerciante,etc"
  sleep 0.3; shot main-help "$main"
  pixels one-line main-help 9 113 271 17 404040

  # Systray hides; a double-click on the icon brings the window back.
  local icon
  icon=$(xwininfo -root -tree | awk '/"Gm_tolvane": \(/ && !/1x1\+/ {print $1; exit}')
  if [ -n "$icon" ]; then ok; else fail "no notification icon"; fi
  click "$main" 212 48
  expect_form frmMain "loaded=1 visible=0"
  if [ -n "$icon" ]; then
    xdotool mousemove --window "$icon" 10 10 click 1; sleep 0.3
    expect_form frmMain "loaded=1 visible=0"
    xdotool click --repeat 2 --delay 60 1
    expect_form frmMain "loaded=1 visible=1"
    expect_state frmMain.txtInformacion.text "By Marnoc"
  fi

  # Every window, with a screenshot.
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
      ok; sleep 0.4; shot "${name##*:}" "$w"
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

  # The notepad writes and reads quests.dat with the designed bytes.
  click "$main" 212 80
  local q
  q=$(wait_window "Quests / Torneos")
  if [ -n "$q" ]; then
    xdotool windowactivate --sync "$q"; sleep 0.2
    xdotool type --delay 20 "Juan"; xdotool key Return; xdotool type --delay 20 "Pedro"
    expect_state frmQuests.txtContenido.text 'Juan\r\nPedro'
    # Undo goes back a word at a time, redo (Ctrl+Y, Ctrl+Shift+Z) forth.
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
    click "$q" 220 88   # Guardar
    wait_for 20 "[ -f '$WORK/quests.dat' ]"
    if [ "$(od -An -tx1 "$WORK/quests.dat" | tr -d ' \n')" = "4a75616e0d0a506564726f0d0a" ]; then ok
    else fail "quests.dat: $(od -An -tx1 "$WORK/quests.dat")"; fi
    # Enter on the focused "Guardar" saves as well (a press on the button that
    # slides off before the release gives it the focus without a click).
    rm -f "$WORK/quests.dat"
    xdotool mousemove --window "$q" 220 88 mousedown 1 mousemove --window "$q" 220 150 mouseup 1
    sleep 0.2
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
    # An ANSI CR LF list opened, saved, opened and saved again: the same
    # bytes, without a line more at each save.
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
    # A list as a Linux editor writes it, UTF-8 with LF line ends: shown
    # with its accents, a name with "ñ" typed (on the Spanish keyboard's
    # own ñ key) and saved in UTF-8 with LF, every other byte as it was.
    printf '\xc3\x91and\xc3\xba - s\xc3\xa1bado\nMarnoc\n' >"$WORK/quests.dat"
    click "$q" 220 56   # Abrir Personajes
    expect_state frmQuests.txtContenido.text 'Ñandú - sábado\r\nMarnoc'
    shot quests-utf8 "$q"
    setxkbmap es; sleep 0.3
    xdotool key --clearmodifiers ctrl+End Return; xdotool type --delay 40 "Muñoz"
    expect_state frmQuests.txtContenido.text 'Ñandú - sábado\r\nMarnoc\r\nMuñoz'
    setxkbmap us; sleep 0.3
    click "$q" 220 88   # Guardar
    want=$(printf '\xc3\x91and\xc3\xba - s\xc3\xa1bado\nMarnoc\nMu\xc3\xb1oz\n' | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    wait_for 30 "[ \"\$(od -An -tx1 -v '$WORK/quests.dat' | tr -s ' \n' ' ' | sed 's/^ //; s/ \$//')\" = '$want' ]" &&
      iconv -f UTF-8 -t UTF-8 "$WORK/quests.dat" >/dev/null && ok ||
      fail "the UTF-8 list after an edit: $(od -An -tx1 -v "$WORK/quests.dat")"
    # Every byte survives an edit elsewhere: a non-breaking space, a lone LF
    # inside a line, a NUL. One character typed at the end of the text.
    printf 'Pe\xf1a\xa0uno\ndos\x00tres\r\nfin' >"$WORK/quests.dat"
    click "$q" 220 56   # Abrir Personajes
    wait_for 30 "grep -q '^frmQuests.txtContenido.bytes=24\$' '$STATE'" || fail "the file with NUL and LF did not open"
    xdotool key --clearmodifiers ctrl+End; xdotool type --delay 20 "x"
    wait_for 30 "grep -q '^frmQuests.txtContenido.bytes=25\$' '$STATE'" || fail "the typed character did not arrive"
    shot quests-symbols
    click "$q" 220 88   # Guardar
    want="50 65 f1 61 a0 75 6e 6f 0a 64 6f 73 00 74 72 65 73 0d 0a 66 69 6e 78"
    wait_for 30 "[ \"\$(od -An -tx1 -v '$WORK/quests.dat' | tr -s ' \n' ' ' | sed 's/^ //; s/ \$//')\" = '$want' ]" && ok ||
      fail "quests.dat after an edit: $(od -An -tx1 -v "$WORK/quests.dat")"
    # X11's conventions: a triple-click selects the last line, "finx", and offers it
    # as the primary selection, which the middle button pastes into the
    # objects list (Qt's own box); a word selected there comes back into the
    # notepad the same way.
    xdotool mousemove --window "$q" 20 44 click --repeat 3 --delay 60 1; sleep 0.3
    click "$main" 76 64
    local o before
    o=$(wait_window "Lista de Objetos \\(Util para editar Charfiles\\)")
    if [ -n "$o" ]; then
      wait_for 30 "[ -n \"\$(state frmObjetos.Text1.bytes)\" ]"
      before=$(state frmObjetos.Text1.bytes)
      xdotool mousemove --window "$o" 40 40 click 2; sleep 0.3
      wait_for 30 "[ \"\$(state frmObjetos.Text1.bytes)\" = $((before + 4)) ]" && ok ||
        fail "the middle button did not paste the line (bytes $before -> $(state frmObjetos.Text1.bytes))"
      xdotool mousemove --window "$o" 40 40 click --repeat 2 --delay 60 1; sleep 0.3
      xdotool mousemove --window "$q" 20 70 click 2; sleep 0.3
      wait_for 30 "[ \"\$(state frmQuests.txtContenido.bytes)\" -gt 25 ]" && ok ||
        fail "the word selected in the objects list did not paste into the notepad"
      shot quests-primary
      close_window "$o"
      expect_form frmObjetos "loaded=0 visible=0"
    else fail "the objects list did not open"; fi
    # A line of 20,000 characters, never shown before: End on it scrolls to
    # the scroll bar's very end, with the caret at the view's right edge.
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
    close_window "$q"
    expect_form frmQuests "loaded=0 visible=0"
  else
    fail "notepad did not open"
  fi

  # The stopwatch counts; "Stop" shows the report titled Gm_tolvane.
  main=$(window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
  click "$main" 76 80
  local c
  c=$(wait_window "Contador")
  expect_form frmMain "loaded=0 visible=0"
  if [ -n "$c" ]; then
    expect_state frmContador.MiliSegundos.text "0"
    # Every counter's "0" whole: the ":" beside a counter never covers it.
    sleep 0.3; shot contador-zero "$c"
    pixels same-glyphs contador-zero 8 15 16 8 32 56 80
    click "$c" 36 36     # Comenzar
    expect_state frmContador.MiliSegundos.text "2" 40
    shot contador "$c"
    click "$c" 88 36     # Stop
    local box
    wait_for 30 '[ -n "$(report_box)" ]'
    box=$(report_box)
    if [ -n "$box" ]; then ok; shot report "$box"; xdotool windowactivate --sync "$box"; xdotool key Return; sleep 0.3
    else fail "no report box titled Gm_tolvane"; fi
    local secs
    secs=$(state frmContador.MiliSegundos.text)
    sleep 1.3
    if [ "$(state frmContador.MiliSegundos.text)" = "$secs" ]; then ok; else fail "stopwatch still counting after Stop"; fi
    close_window "$c"
    expect_form frmMain "loaded=1 visible=1"
  else
    fail "stopwatch did not open"
  fi

  # The macro window takes the main window's place.
  main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
  click "$main" 76 96
  local m
  m=$(wait_window "Macro Usuarios / GM")
  expect_form frmMain "loaded=1 visible=0"
  expect_state frmMacro.Status.text "Usuarios"
  [ -n "$m" ] && shot macro "$m"
  if [ -n "$m" ]; then
    # The key legends.
    click "$m" 168 56    # Teclas
    local lu
    lu=$(wait_window "Usuarios")
    if [ -n "$lu" ]; then ok; sleep 0.3; shot legend-usuarios "$lu"
      if [ "$(geometry "$lu" | cut -d' ' -f3-)" = "0 0" ]; then ok; else fail "user legend at $(geometry "$lu")"; fi
      close_window "$lu"; else fail "user legend did not open"; fi

    for LAYOUT in us es; do
      setxkbmap "$LAYOUT"; sleep 0.3
      click "$m" 48 16     # Usuarios
      expect_state frmMacro.Status.text "Usuarios"
      focus_sink
      users_keys
      click "$m" 48 48     # Game Master
      expect_state frmMacro.Status.text "Game Master"
      focus_sink
      gm_keys
    done
    LAYOUT=us; setxkbmap us
    click "$m" 48 48
    click "$m" 168 56
    local lg
    lg=$(wait_window "GM")
    if [ -n "$lg" ]; then ok; sleep 0.3; shot legend-gm "$lg"; close_window "$lg"; else fail "GM legend did not open"; fi
    click "$m" 48 16
    expect_state frmMacro.Status.text "Usuarios"
    focus_sink

    # A held key types once.
    : >"$SINK_TYPED"
    xdotool keydown F2; sleep 1.2; xdotool keyup F2; sleep 0.3
    if [ "$(cat -v "$SINK_TYPED")" = "^M/Online^M" ]; then ok; else fail "held F2 typed '$(cat -v "$SINK_TYPED")'"; fi

    # F9 and F6 switch the once-a-second repeats on, and off again.
    : >"$SINK_TYPED"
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

    # Closing the macro window brings the main window back.
    close_window "$m"
    expect_form frmMain "loaded=1 visible=1"
  fi

  # Closing the last window ends the program and takes the icon away.
  main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
  close_window "$main"
  if wait_for 50 "! kill -0 $APP_PID"; then ok; else fail "the program did not end with its last window"; fi
  sleep 0.3
  if xwininfo -root -tree | grep -q '"Gm_tolvane": ('; then fail "icon left behind at exit"; else ok; fi
  stop_all
}

# ============================================================ without a tray
scenario_no_tray() {
  log "--- without a notification area"
  start_x "$WORK" || return
  start_app "$WORK" "$BIN"
  local main
  main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
  [ -n "$main" ] || { fail "no main window"; return; }
  # Systray cannot hide the window: nothing would bring it back.
  click "$main" 212 48
  expect_state frmMain.txtInformacion.text "Sin área de notificación: no se oculta."
  expect_form frmMain "loaded=1 visible=1"
  close_window "$main"
  if wait_for 50 "! kill -0 $APP_PID"; then ok; else fail "the program did not end with its last window"; fi
  stop_all
}

# ============================================================ one copy
scenario_one_copy() {
  log "--- one running copy"
  start_x "$WORK" || return
  start_sink || return
  start_app "$WORK" "$BIN"
  local main first=$APP_PID
  main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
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
  main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
  click "$main" 76 96
  expect_form frmMain "loaded=1 visible=0"
  focus_sink
  LAYOUT=us
  press_expect F1 "${CR}/Boveda${CR}"
  # A copy killed outright leaves nothing that blocks the next start.
  kill -9 "$first"; wait "$first" 2>/dev/null
  wait_for 50 "[ -z \"\$(window 'Macro Usuarios / GM')\" ]"
  start_app "$WORK" "$BIN"
  if [ -n "$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0" 100)" ]; then ok; else fail "no start after a killed copy"; fi
  stop_all
}

# ============================================================ ways back
# viewable_focused <window> <what>: mapped, not hidden by the window manager,
# and holding the focus.
viewable_focused() {
  if wait_for 30 "xwininfo -id $1 | grep -q IsViewable && ! xprop -id $1 _NET_WM_STATE | grep -q HIDDEN && [ \"\$(xdotool getactivewindow)\" = $1 ]"
  then ok; else fail "$2: $(xwininfo -id "$1" | awk '/Map State/ {print $3}'), $(xprop -id "$1" _NET_WM_STATE), active $(xdotool getactivewindow)"; fi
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

# Each window minimised through the window manager comes back by each of its
# ways back; a report opened from a window kept on top is above it. Under
# openbox, the program then ends by SIGTERM right after a command that needed
# spare keycodes.
scenario_ways_back() {
  WM=$1
  log "--- ways back to a minimised window, under $WM"
  start_x "$WORK" tray || return
  start_sink || return
  start_app "$WORK" "$BIN"
  local main first=$APP_PID
  main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
  [ -n "$main" ] || { fail "no main window"; return; }
  allowed "$main" "main window"
  # The main window: another start, and the icon.
  minimise "$main" "main window"
  (cd "$WORK" && timeout 15 ./gm-tolvane >"$WORK/second.log" 2>&1) || fail "the second start: $(cat "$WORK/second.log")"
  viewable_focused "$main" "main window after another start"
  local icon
  icon=$(xwininfo -root -tree | awk '/"Gm_tolvane": \(/ && !/1x1\+/ {print $1; exit}')
  if [ -n "$icon" ]; then
    minimise "$main" "main window"
    xdotool mousemove --window "$icon" 10 10 click --repeat 2 --delay 60 1
    viewable_focused "$main" "main window after the icon's double-click"
  else fail "no notification icon under $WM"; fi
  # A tool window: its menu button.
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
  # The report above the stopwatch kept on top.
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
    [ -n "$box" ] && { xdotool windowactivate --sync "$box"; xdotool key Return; sleep 0.3; }
    close_window "$c"
  else fail "stopwatch did not open"; fi
  # A legend: "Teclas" in the macro window.
  main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
  click "$main" 76 96
  local m lu
  m=$(wait_window "Macro Usuarios / GM")
  [ -n "$m" ] || { fail "no macro window"; return; }
  click "$m" 168 56
  lu=$(wait_window "Usuarios")
  if [ -n "$lu" ]; then
    allowed "$lu" "the user legend"
    minimise "$lu" "the user legend"
    # xfwm4 leaves no window focused then, and takes the first click on one
    # for itself.
    xdotool windowactivate --sync "$m" >/dev/null 2>&1
    click "$m" 168 56
    viewable_focused "$lu" "the user legend after Teclas"
    close_window "$lu"
  else fail "user legend did not open"; fi
  if [ "$WM" = openbox ]; then
    # SIGTERM 0.2 s after a command typed under a layout without Latin
    # letters (its characters go on spare keycodes): the keymap as it was,
    # no icon, no lock, and a new start runs at once.
    local lock xtest
    lock=$(readlink /proc/"$first"/fd/* 2>/dev/null | grep -m1 'gm-tolvane-.*\.lock$')
    setxkbmap ru; sleep 0.3  # as before every press under a new layout
    xtest=$(xinput list --id-only "Virtual core XTEST keyboard")
    { xkbcomp -xkb "$DISPLAY" - 2>/dev/null; xkbcomp -xkb -i "$xtest" "$DISPLAY" - 2>/dev/null; } >"$WORK/before.xkb"
    focus_sink
    : >"$SINK_TYPED"
    xdotool keydown F1; sleep 0.1; xdotool keyup F1
    sleep 0.2
    kill -TERM "$first"
    local t0 rc
    t0=$(date +%s%N)
    wait_for 80 "! kill -0 $first"
    wait "$first" 2>/dev/null; rc=$?
    log "ended $(( ($(date +%s%N) - t0) / 1000000 )) ms after SIGTERM, status $rc"
    if [ "$rc" = 143 ]; then ok; else fail "SIGTERM: exit status $rc"; fi
    { xkbcomp -xkb "$DISPLAY" - 2>/dev/null; xkbcomp -xkb -i "$xtest" "$DISPLAY" - 2>/dev/null; } >"$WORK/after.xkb"
    if cmp -s "$WORK/before.xkb" "$WORK/after.xkb"; then ok
    else fail "keymap changed after SIGTERM: $(diff "$WORK/before.xkb" "$WORK/after.xkb" | head -6 | tr '\n' ' ')"; fi
    # What the command typed is told, not checked: a signal may come while
    # the sink still reads it, and an end may drop what waits. (Seen here:
    # now and then the letters on spare keycodes are missing.)
    log "typed before SIGTERM: '$(cat -v "$SINK_TYPED")'"
    if xwininfo -root -tree | grep -q '"Gm_tolvane": ('; then fail "icon left behind after SIGTERM"; else ok; fi
    if [ -n "$lock" ] && flock -n "$lock" true; then ok; else fail "lock '$lock' still held after SIGTERM"; fi
    setxkbmap us
    start_app "$WORK" "$BIN"
    if [ -n "$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0" 50)" ] && kill -0 "$APP_PID"; then ok
    else fail "no new start after SIGTERM"; fi
    # A second signal ends it at once, whatever the first one waits for.
    kill -INT "$APP_PID"; kill -INT "$APP_PID"
    if wait_for 20 "! kill -0 $APP_PID"; then ok; else fail "two signals did not end the program"; fi
  fi
  stop_all
  WM=openbox
}

# ============================================================ no display
scenario_no_display() {
  log "--- no X display"
  local t0 ms rc err
  for case in unset bad; do
    t0=$(date +%s%N)
    if [ $case = unset ]; then
      err=$(env -u DISPLAY timeout 10 "$BIN" 2>&1 >/dev/null); rc=$?
    else
      err=$(DISPLAY=:4095 timeout 10 "$BIN" 2>&1 >/dev/null); rc=$?
    fi
    ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    local want="Gm Tolvane necesita un escritorio X11 y no lo encuentra: la variable DISPLAY no está definida."
    [ $case = bad ] && want="Gm Tolvane necesita un escritorio X11 y no puede abrir la pantalla «:4095»."
    if [ "$rc" != 0 ] && [ "$rc" != 124 ] && [ "$err" = "$want" ] && [ "$ms" -lt 1000 ]; then ok
    else fail "DISPLAY $case: exit $rc after $ms ms, said '$err'"; fi
  done
}

# ============================================================ no XTEST
scenario_no_xtest() {
  log "--- an X server without XTEST"
  XVFB_EXTRA="-extension XTEST" start_x "$WORK" || return
  start_app "$WORK" "$BIN"
  local main
  main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
  [ -n "$main" ] || { fail "no main window without XTEST"; return; }
  # xdotool clicks through XTEST; without it, a click sent to the window.
  xdotool mousemove --window "$main" 76 96 2>/dev/null; sleep 0.3
  xdotool click --window "$main" 1 2>/dev/null
  expect_state frmMacro.Frame1.text "Sin XTEST: no se escriben teclas"
  expect_state frmMacro.Status.text "Usuarios"
  [ -n "$(window "Macro Usuarios / GM")" ] && shot macro-no-xtest
  stop_all
}

# pointer_to <x> <y>: the pointer there, with the raw motion a mouse makes.
pointer_to() {
  xdotool mousemove "$1" "$2"
  xdotool mousemove_relative 1 0
  xdotool mousemove_relative -- -1 0
}

# ============================================================ two monitors
# The cursor readout counts from the primary monitor's top-left corner: with
# a monitor left of the primary one, x is negative there.
scenario_monitors() {
  log "--- two monitors, the primary one on the right"
  SCREEN_SIZE=2048x768 start_x "$WORK" || return
  xrandr --setmonitor left 1024/270x768/203+0+0 none >/dev/null
  xrandr --setmonitor '*right' 1024/270x768/203+1024+0 none >/dev/null
  start_app "$WORK" "$BIN"
  local main m
  main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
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

LAYOUT=us
scenario_no_display
scenario_tray
scenario_no_tray
scenario_ways_back openbox
scenario_ways_back xfwm4
scenario_one_copy
scenario_no_xtest
scenario_monitors
log "$CHECKS checks passed, $FAILS failed; screenshots in $SHOTS"
[ "$FAILS" -eq 0 ]

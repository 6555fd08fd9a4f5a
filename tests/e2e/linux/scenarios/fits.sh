# Every caption fits its control at 96, 144 and 192 dpi (Xft.dpi): each
# window opened in turn, and for each label, button and check box the text's
# width and height, as the renderer measures them in the font it draws them
# in, within the room its control gives ("fit" lines of the state log).
# Screenshots at 144 dpi go to <build>/e2e-shots/fits-<window>-144.png.
scenario_fits() {
  log "--- every caption fits its control at 96, 144 and 192 dpi"
  SCREEN_SIZE=1600x1200 start_x "$WORK" || return
  local dpi
  for dpi in 96 144 192; do fits_at "$dpi"; done
  stop_all
}

fits_at() {
  local DPI=$1 main w m
  echo "Xft.dpi: $DPI" | xrdb -merge
  start_app "$WORK" "$BIN"
  main=$(wait_window "$MAIN_TITLE" 100)
  [ -n "$main" ] || { fail "$DPI dpi: no main window"; return; }
  # A point of the main window, given in pixels at 96 dpi.
  at() { echo $(( $1 * DPI / 96 )) $(( $2 * DPI / 96 )); }
  local row caption name
  for row in "76 16|Comandos Gm|comandos" "212 16|Mapa Velmora Online|mapa" "76 32|NPC Comunes|npc" \
      "212 32|Reglamento|reglamento" "76 48|Listado de NPC - HOSTILES|hostiles" \
      "76 64|Lista de Objetos \\(Util para editar Charfiles\\)|objetos" "212 64|Creditos|creditos" \
      "212 96|Informacion de tu PC|info" "212 80|Quests / Torneos|quests"; do
    IFS='|' read -r xy caption name <<<"$row"
    # shellcheck disable=SC2086 # two numbers
    click "$main" $(at $xy)
    w=$(wait_window "$caption" 100)
    if [ -n "$w" ]; then
      [ "$DPI" = 144 ] && { shot "fits-$name-144" "$w"; }
      close_window "$w"
      wait_for 30 "[ -z \"\$(window '$caption')\" ]"
    else fail "$DPI dpi: $caption did not open"; fi
  done
  click "$main" $(at 76 96)
  m=$(wait_window "Macro Usuarios / GM")
  if [ -n "$m" ]; then
    click "$m" $(at 168 56)
    w=$(wait_window "Usuarios") && [ "$DPI" = 144 ] && { shot "fits-legend-usuarios-144" "$w"; }
    click "$m" $(at 48 48); click "$m" $(at 168 56)
    w=$(wait_window "GM") && [ "$DPI" = 144 ] && { shot "fits-legend-gm-144" "$w"; }
    [ "$DPI" = 144 ] && shot "fits-macro-144" "$m"
    close_window "$m"
  else fail "$DPI dpi: no macro window"; fi
  main=$(wait_window "$MAIN_TITLE")
  click "$main" $(at 76 80)
  w=$(wait_window "Contador") && { [ "$DPI" = 144 ] && shot "fits-contador-144" "$w"; close_window "$w"; }
  main=$(wait_window "$MAIN_TITLE")
  [ "$DPI" = 144 ] && shot "fits-main-144" "$main"
  local lines bad
  lines=$(grep -c '^fit ' "$STATE.log")
  bad=$(awk '$1 == "fit" { split($3, a, "/"); split($4, b, "/");
    if ((a[2] > 0 && a[1] > a[2]) || (b[2] > 0 && b[1] > b[2])) print $2 " " $3 " " $4 }' "$STATE.log" | sort -u)
  log "$DPI dpi: $lines captions measured"
  if [ "$lines" -gt 50 ] && [ -z "$bad" ]; then ok
  else fail "$DPI dpi: captions wider or taller than their controls ($lines measured): $(echo "$bad" | tr '\n' ';')"; fi
  kill "$APP_PID"; wait "$APP_PID" 2>/dev/null
}

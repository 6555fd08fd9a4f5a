#!/usr/bin/env bash
# Screenshots of every window of the Windows program under Wine at several
# system dpi settings, to look at beside the designs (no checks). Starts its
# own X server (Xvfb, openbox) and a fresh Wine prefix, and ends them.
#
#   tests/e2e/wine/shots.sh [GmTolvane.exe (test build)] [output folder] [dpi...]
#
# Defaults: build-win-x86_64/e2e/GmTolvane.exe, build-win-x86_64/shots, and
# 96 120 144. Each window goes to <output folder>/<window>-<dpi>.png. About a
# minute per dpi on an idle machine, so it is a tool, not a CI stage.
set -uo pipefail
cd "$(dirname "$0")/../../.."
root=$PWD
EXE=$(realpath "${1:-build-win-x86_64/e2e/GmTolvane.exe}")
SHOTS=$(mkdir -p "${2:-build-win-x86_64/shots}" && realpath "${2:-build-win-x86_64/shots}")
shift 2 2>/dev/null || shift $#
dpis=("$@")
[ ${#dpis[@]} -gt 0 ] || dpis=(96 120 144)
[ -f "$EXE" ] || { echo "shots: $EXE is missing (build the target gm-tolvane-win32-e2e)"; exit 1; }

work=$(mktemp -d /tmp/gt-wine-shots.XXXXXX)
pids=()
cleanup() {
  set +e
  [ -n "${WINEPREFIX:-}" ] && timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; wait "${pids[$i]}" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT

# The probe, from the 64-bit build folder that stage 50 configures.
cmake --build build-win-x86_64 --target wine_probe >/dev/null ||
  { echo "shots: no probe (configure build-win-x86_64 as scripts/stages/50-windows.sh does)"; exit 1; }

. tests/e2e/wine/lib.sh
x_session "$work" 1600x1200 || exit 1

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export WINE=/usr/lib/wine/wine64
timeout 120 "$WINE" wineboot -i >/dev/null 2>&1 || true
timeout 60 /usr/lib/wine/wineserver -w || true

APP=$work/app
mkdir -p "$APP"
cp "$EXE" "$APP/GmTolvane.exe"; cp build-win-x86_64/e2e/probe.exe "$APP/probe.exe"
probe() { (cd "$APP" && timeout 40 "$WINE" probe.exe "$@" 2>/dev/null | tr -d '\r'); }
info() { probe info "$1"; }
waitfor() { probe wait "$1" "${2:-10000}" >/dev/null; }

MAIN=" > Gm Tolvane < ~ www.gmtolvane.example ~ By Marnoc V 2.0"
MACRO="Macro Usuarios / GM"
missing=0
take() {  # take <window> <caption>: waits for it, then photographs it
  if waitfor "$2" 10000; then
    shot "$1-$DPI" "$2"
  else
    echo "  missing: $1 (\"$2\")"; missing=$((missing + 1))
  fi
}
start() {  # start [VAR=value...]
  xdotool mousemove 1590 1190
  (cd "$APP" && exec env "$@" timeout 300 "$WINE" GmTolvane.exe >/dev/null 2>&1) &
  PROGRAM=$!
}
stop() {  # closes the main window; the program must end within 10 s
  probe close "$MAIN" >/dev/null
  for _ in $(seq 100); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.1; done
  kill "$PROGRAM" 2>/dev/null; wait "$PROGRAM" 2>/dev/null
}

for DPI in "${dpis[@]}"; do
  echo "dpi $DPI"
  set_dpi "$DPI"
  # The splash, with time slowed down 300 times to photograph it.
  start GMTOLVANE_SLOWDOWN=300
  take splash "Cargando"
  waitfor "$MAIN" 30000
  stop
  start
  take main "$MAIN"
  for pair in "Comandos Game Master|comandos|Comandos Gm" "Mapa|mapa|Mapa Velmora Online" \
      "Listado de NPC Comunes|npc|NPC Comunes" "Reglamento|reglamento|Reglamento" \
      "Listado de NPC Hostiles|hostiles|Listado de NPC - HOSTILES" \
      "Lista de Objetos|objetos|Lista de Objetos (Util para editar Charfiles)" \
      "Creditos|creditos|Creditos" "Informacion de la PC|info|Informacion de tu PC" \
      "Quests y Torneos|quests|Quests / Torneos"; do
    IFS='|' read -r button name caption <<<"$pair"
    probe click "$MAIN" "$button" >/dev/null
    take "$name" "$caption"
    probe close "$caption" >/dev/null
    probe gone "$caption" 3000 >/dev/null
  done
  probe click "$MAIN" "Macro User / GM" >/dev/null
  take macro-usuarios "$MACRO"
  probe click "$MACRO" "Teclas" >/dev/null
  take legend-usuarios "Usuarios"
  probe close "Usuarios" >/dev/null; probe gone "Usuarios" 3000 >/dev/null
  probe click "$MACRO" "Game Master" >/dev/null
  take macro-gm "$MACRO"
  probe click "$MACRO" "Teclas" >/dev/null
  take legend-gm "GM"
  probe close "GM" >/dev/null; probe gone "GM" 3000 >/dev/null
  probe close "$MACRO" >/dev/null
  waitfor "$MAIN" 5000
  probe click "$MAIN" "Contador para Torneos" >/dev/null
  take contador "Contador"
  probe close "Contador" >/dev/null
  waitfor "$MAIN" 5000
  stop
done
set_dpi 96
rm -f "$SHOTS/.client.png"
echo "shots: $(ls "$SHOTS"/*.png 2>/dev/null | wc -l) screenshots in $SHOTS ($missing missing)"
[ "$missing" -eq 0 ]

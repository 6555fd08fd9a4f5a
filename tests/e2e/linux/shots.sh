#!/usr/bin/env bash
# Screenshots of every window of the Linux program at one resolution, to look
# at beside the designs (no checks):
#
#   tests/e2e/linux/shots.sh <build dir> <dpi>
#
# The program's windows at <dpi> (Xft.dpi) go to <build dir>/e2e-shots/<dpi>/.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
BUILD="$(cd "${1:-build}" && pwd)"
DPI=${2:-96}
BIN="$BUILD/e2e/gm-tolvane-e2e"
SHOTS="$BUILD/e2e-shots/$DPI"
. "$here/lib.sh"
[ -x "$BIN" ] || { echo "shots: missing $BIN"; exit 1; }
mkdir -p "$SHOTS"
WORK="$(mktemp -d /tmp/gt-shots.XXXXXX)"
trap 'stop_all; rm -rf "$WORK"' EXIT

# A point of the main window, given in pixels at 96 dpi.
at() { echo $(( $1 * DPI / 96 )) $(( $2 * DPI / 96 )); }
open_shot() { # <x> <y> <caption> <name>
  local w
  click "$main" $(at "$1" "$2")
  w=$(wait_window "$3")
  if [ -n "$w" ]; then shot "$4" "$w"; close_window "$w"; else fail "$3 did not open"; fi
}

SCREEN_SIZE=1600x1200 start_x "$WORK" || exit 1
echo "Xft.dpi: $DPI" | xrdb -merge
start_app "$WORK" "$BIN"
main=$(wait_window "$MAIN_TITLE")
[ -n "$main" ] || { fail "no main window"; exit 1; }
shot main "$main"
xdotool mousemove --window "$main" $(at 76 32)
expect_state frmMain.txtInformacion.text "Npc Comunes, porejemplo el monje, el comerciante,etc"; shot main-help "$main"
open_shot 76 16 "Comandos Gm" comandos
open_shot 212 16 "Mapa Velmora Online" mapa
open_shot 76 32 "NPC Comunes" npc
open_shot 212 32 "Reglamento" reglamento
open_shot 76 48 "Listado de NPC - HOSTILES" hostiles
open_shot 76 64 "Lista de Objetos \\(Util para editar Charfiles\\)" objetos
open_shot 212 64 "Creditos" creditos
open_shot 212 96 "Informacion de tu PC" info
open_shot 212 80 "Quests / Torneos" quests
click "$main" $(at 76 96)
m=$(wait_window "Macro Usuarios / GM")
if [ -n "$m" ]; then
  shot macro "$m"
  click "$m" $(at 168 56); lu=$(wait_window "Usuarios")
  [ -n "$lu" ] && { shot legend-usuarios "$lu"; close_window "$lu"; }
  click "$m" $(at 48 48); click "$m" $(at 168 56); lg=$(wait_window "GM")
  [ -n "$lg" ] && { shot legend-gm "$lg"; close_window "$lg"; }
  close_window "$m"
fi
main=$(wait_window "$MAIN_TITLE")
click "$main" $(at 76 80)
c=$(wait_window "Contador")
[ -n "$c" ] && { shot contador "$c"; close_window "$c"; }
stop_all
log "$DPI dpi: screenshots in $SHOTS ($FAILS failed)"
[ "$FAILS" -eq 0 ]

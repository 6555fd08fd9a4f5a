#!/usr/bin/env bash
# Every caption of the Windows program fits its control at 96, 144 and 192
# dpi: one Wine session each opens every window in turn, and for each label,
# button and check box the renderer's own measure of its text, in the font it
# draws it in, is within the room its control gives (the "fit" lines of the
# trace). Screenshots of the legends, the map and the credits at 144 dpi go
# to <output folder>/shots/fits-<window>-144.png.
#
#   fits.sh <GmTolvane.exe (test build)> <probe.exe> <output folder> [dpi...]
#
# Needs DISPLAY (an X server with a window manager), WINEPREFIX (booted) and
# WINE. Ends every Wine session it starts.
set -uo pipefail
EXE=$1 PROBE=$2 OUT=$3
shift 3
dpis=("$@")
[ ${#dpis[@]} -gt 0 ] || dpis=(96 144 192)
: "${WINE:?}" "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEDEBUG=-all

APP=$OUT/fits
SHOTS=$OUT/shots
rm -rf "$APP"; mkdir -p "$APP" "$SHOTS"
cp "$EXE" "$APP/GmTolvane.exe"; cp "$PROBE" "$APP/probe.exe"
winpath() { echo "Z:${1//\//\\}"; }
MAIN=" > Gm Tolvane < ~ www.gmtolvane.example ~ By Marnoc V 2.0"
MACRO="Macro Usuarios / GM"
passed=0 failed=0
ok() { passed=$((passed + 1)); echo "  ok   $1"; }
bad() { failed=$((failed + 1)); echo "  FAIL $1${2:+: $2}"; }
info() { answer info "$1"; printf '%s\n' "$SAID"; }  # once the probe answers
# set_dpi <dpi>, shot <name> <caption> (tests/e2e/wine/lib.sh).
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# open <form.button> <button> <caption> [window to click in] [photo name]:
# opens a window by its button (the click waited for in the trace), checks
# that it opens, photographs it at 144 dpi when named, closes it and waits
# until it has gone, so that the next click goes to a window on its own.
open() {
    local control=$1 button=$2 caption=$3 from=${4:-$MAIN} name=${5:-}
    press_button "$from" "$button" "$control" || return 1
    must "$dpi dpi: $caption opens" wait "$caption" 10000 || return 1
    [ "$dpi" = 144 ] && [ -n "$name" ] && shot "fits-$name-144" "$caption"
    must "$dpi dpi: $caption closes" close "$caption" &&
        must "$dpi dpi: $caption goes" gone "$caption" 5000
}

for dpi in "${dpis[@]}"; do
    echo "dpi $dpi"
    set_dpi "$dpi"
    TRACE=$APP/trace-$dpi.log; rm -f "$TRACE"
    (cd "$APP" && GMTOLVANE_TRACE="$(winpath "$TRACE")" exec timeout 120 "$WINE" GmTolvane.exe >/dev/null 2>&1) &
    prog=$!
    if ! must "$dpi dpi: the main window opens" wait "$MAIN" 30000; then kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null; continue; fi
    open frmMain.cmdComandos "Comandos Game Master" "Comandos Gm"
    open frmMain.cmdMapa "Mapa" "Mapa Velmora Online" "$MAIN" mapa
    open frmMain.cmdNpc "Listado de NPC Comunes" "NPC Comunes"
    open frmMain.cmdReglamento "Reglamento" "Reglamento"
    open frmMain.cmdNpsHost "Listado de NPC Hostiles" "Listado de NPC - HOSTILES"
    open frmMain.cmdObj "Lista de Objetos" "Lista de Objetos (Util para editar Charfiles)"
    open frmMain.cmdCreditos "Creditos" "Creditos" "$MAIN" creditos
    open frmMain.cmdDatIp "Informacion de la PC" "Informacion de tu PC"
    open frmMain.cmdQuests "Quests y Torneos" "Quests / Torneos" "$MAIN" quests
    # The macro window takes the main window's place while it is open.
    if press_button "$MAIN" "Macro User / GM" frmMain.cmdMacro &&
        must "$dpi dpi: the macro window opens" wait "$MACRO" 10000; then
        [ "$dpi" = 144 ] && shot "fits-macro-144" "$MACRO"
        open frmMacro.Command3 "Teclas" "Usuarios" "$MACRO" legend-usuarios
        press_button "$MACRO" "Game Master" frmMacro.Command1 &&
            open frmMacro.Command3 "Teclas" "GM" "$MACRO" legend-gm
        must "$dpi dpi: the macro window closes" close "$MACRO" &&
            must "$dpi dpi: the main window is back after the macro window" wait "$MAIN" 5000
    fi
    open frmMain.cmdContador "Contador para Torneos" "Contador"
    must "$dpi dpi: the main window is shown at the end" wait "$MAIN" 5000
    must "$dpi dpi: the main window closes" close "$MAIN"
    for _ in $(seq 50); do kill -0 "$prog" 2>/dev/null || break; sleep 0.1; done
    kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null

    lines=$(tr -d '\r' <"$TRACE" | grep -c '^fit ')
    over=$(tr -d '\r' <"$TRACE" | awk '$1 == "fit" { split($3, a, "/"); split($4, b, "/");
      if ((a[2] > 0 && a[1] > a[2]) || (b[2] > 0 && b[1] > b[2])) print $2 " " $3 " " $4 }' | sort -u)
    if [ "$lines" -gt 50 ] && [ -z "$over" ]; then ok "$dpi dpi: every caption within its control ($lines measured)"
    else bad "$dpi dpi: captions wider or taller than their controls ($lines measured)" "$(echo "$over" | paste -sd';')"; fi
done
set_dpi 96

echo
echo "wine fits: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

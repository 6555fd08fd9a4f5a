#!/usr/bin/env bash
# What a screen reader gets from the Windows program under Wine: the
# notepad's text box read from another program through
# AccessibleObjectFromWindow (role, name, value, state, focus, location), the
# system caret at the insertion point, and the value set through it; then
# every button's description, the other boxes' names and a legend's lines,
# read from the controls and as Tab walks them.
#
#   a11y.sh <GmTolvane.exe> <probe.exe> <a11y_probe.exe> <output folder>
#
# Needs DISPLAY (an X server with a window manager), WINEPREFIX (booted) and
# WINE (the wine64 loader).
set -uo pipefail

EXE=$1 PROBE=$2 A11Y=$3 OUT=$4
: "${WINE:?}" "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEDEBUG=-all

APP=$OUT/a11y
rm -rf "$APP"
mkdir -p "$APP"
cp "$EXE" "$APP/GmTolvane.exe"
cp "$PROBE" "$APP/probe.exe"
cp "$A11Y" "$APP/a11y_probe.exe"

MAIN=" > Gm Tolvane < ~ www.gmtolvane.example ~ By Marnoc V 2.0"
NOTES="Quests / Torneos"
passed=0 failed=0
ok() { passed=$((passed + 1)); echo "  ok   $1"; }
bad() { failed=$((failed + 1)); echo "  FAIL $1${2:+: $2}"; }
same() {  # same <description> <expected> <actual>
    if [ "$2" = "$3" ]; then ok "$1"; else bad "$1" "expected [$2], got [$3]"; fi
}
a11y() { (cd "$APP" && timeout 30 "$WINE" a11y_probe.exe "$@" 2>/dev/null | tr -d '\r'); }
field() { sed -n "s/^$1=//p" <<<"$READ"; }
winpath() { echo "Z:${1//\//\\}"; }
# ask, must, answer, press_button (tests/e2e/wine/lib.sh).
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

echo "screen readers"
TRACE=$APP/trace.log
(cd "$APP" && GMTOLVANE_TRACE="$(winpath "$TRACE")" exec "$WINE" GmTolvane.exe >/dev/null 2>&1) &
PROGRAM=$!
trap 'kill "$PROGRAM" 2>/dev/null; wait "$PROGRAM" 2>/dev/null' EXIT
must "the main window opens" wait "$MAIN" 20000 || exit 1
printf 'Mu\xf1oz\r\nPe\xf1a Garc\xeda\r\nJuan' >"$APP/quests.dat"
press_button "$MAIN" "Quests y Torneos" frmMain.cmdQuests || exit 1
must "the notepad opens" wait "$NOTES" 5000 || exit 1
press_button "$NOTES" "Abrir Personajes" frmQuests.cmdAbrir
want='Muñoz\r\nPeña García\r\nJuan'  # the file's last line has no break
for i in $(seq 50); do
    READ=$(a11y read "$NOTES")
    [ "$(field value)" = "$want" ] && break
    sleep 0.1
done
same "the box's role is text (ROLE_SYSTEM_TEXT)" "42" "$(field role | cut -d' ' -f1)"
same "the box's name is its label" "Participantes:" "$(field name)"
same "the box's value is the text" "$want" "$(field value)"
state=$(field state)
# focusable (0x100000) and focused (0x4); neither read-only (0x40) nor protected (0x20000000)
same "the box's state" "focusable focused" \
    "$( (( state & 0x100000 )) && printf focusable; (( state & 0x4 )) && printf ' focused'; (( state & 0x40 )) && printf ' read-only'; (( state & 0x20000000 )) && printf ' protected')"
same "the box has the focus" "self" "$(field focus)"
same "the box's location is its client area" "client" "$(field location)"

# The system caret follows the insertion point: the start of the second line
# (after "Muñoz" and its CR LF, 7 units) is one line down at the left margin.
a11y select "$NOTES" 7 7 >/dev/null
READ=$(a11y read "$NOTES")
caret=$(field caret)
if [[ $caret =~ ^([0-9]+),([0-9]+),([0-9]+)$ ]] && [ "${BASH_REMATCH[2]}" = "${BASH_REMATCH[3]}" ] &&
    [ "${BASH_REMATCH[1]}" -le 4 ] && [ "${BASH_REMATCH[3]}" -gt 0 ]; then
    ok "the system caret is at the insertion point"
else
    bad "the system caret is at the insertion point" "caret=$caret"
fi
a11y select "$NOTES" 16 16 >/dev/null   # after "Peña Garc"
READ=$(a11y read "$NOTES")
x2=$(field caret | cut -d, -f1)
[ -n "$x2" ] && [ "${x2:-0}" -gt "${BASH_REMATCH[1]:-0}" ] && ok "the system caret moves along the line" ||
    bad "the system caret moves along the line" "caret=$(field caret)"

# A value set through the object is the user's edit: it reaches the text.
told=$(a11y setvalue "$NOTES" 'Ana\r\nLuis')
same "the change is told to those who listen" "events=value,selection" "$told"
answer text "$NOTES" 0
same "a value set through the object reaches the text" "Ana|Luis" "$(paste -sd'|' <<<"$SAID")"

# Every other control as MSAA gives it (class|role|name|value|description):
# each button described by its hover help, the boxes named after their
# labels, a legend's lines.
ctl() { a11y controls "$1" | awk -F'|' -v c="$2" -v n="$3" '$1 == c && $3 == n { print; exit }'; }
while IFS='|' read -r name help; do
    same "the button $name is described by its hover help" "$help" "$(ctl "$MAIN" Button "$name" | cut -d'|' -f5)"
done <<'HELP'
Comandos Game Master|Comandos de Game Master
Mapa|Mapa del Mundo, y un buscador.
Listado de NPC Comunes|Npc Comunes, porejemplo el monje, el comerciante,etc
Reglamento|Reglamento Actualizado
Listado de NPC Hostiles|Npc-Hostiles, que se pueden atacar...
Systray|Agrega el programa a la barra de Tareas
Lista de Objetos|Listado de objetos con el numero de c/u y su Nombre
Creditos|Conectate con Nosotros
Contador para Torneos|Sirve para contar en los torneo
Quests y Torneos|Anota los participantes en Torneos y Quests
Macro User / GM|Macro que sirve para GMs y Users
Informacion de la PC|Aqui podras ver la informacion de tu PC
HELP
INFO="Informacion de tu PC"
if press_button "$MAIN" "Informacion de la PC" frmMain.cmdDatIp && must "the PC information opens" wait "$INFO" 5000; then
    for name in "Nombre Local de tu PC" "IP Local de tu PC"; do
        row=$(ctl "$INFO" Edit "$name")
        [ -n "$row" ] && ok "the box $name is named after its label" ||
            bad "the box $name is named after its label" "$(a11y controls "$INFO" | paste -sd' ')"
    done
    must "the PC information closes" close "$INFO" && must "the PC information goes" gone "$INFO" 5000
fi
MACRO="Macro Usuarios / GM"
if press_button "$MAIN" "Macro User / GM" frmMain.cmdMacro && must "the macro window opens" wait "$MACRO" 5000; then
    for name in "Estado:" "X:" "Y:"; do
        row=$(ctl "$MACRO" Edit "$name")
        [ -n "$row" ] && ok "the box $name is named after its label" ||
            bad "the box $name is named after its label" "$(a11y controls "$MACRO" | paste -sd' ')"
    done
    same "the profile box's value is whole" "Usuarios" "$(ctl "$MACRO" Edit "Estado:" | cut -d'|' -f4)"
    same "the profile buttons are described by the profile" "Estado: Usuarios" \
        "$(ctl "$MACRO" Button "Game Master" | cut -d'|' -f5)"
    # A click changes the profile: each button's new description is told.
    READ=$(a11y click "$MACRO" "Game Master")
    same "the new profile is told on the buttons" "Usuarios,Game Master,Teclas" \
        "$(field told | tr ',' '\n' | sort -u | paste -sd, | sed 's/^Game Master,Teclas,Usuarios$/Usuarios,Game Master,Teclas/')"
    same "the button's description is the new profile" "Estado: Game Master" "$(field description)"
    if press_button "$MACRO" "Usuarios" frmMacro.Command2 && press_button "$MACRO" "Teclas" frmMacro.Command3 &&
        must "the user legend opens" wait "Usuarios" 5000; then
        lines=$(a11y controls "Usuarios" | cut -d'|' -f3 | paste -sd'|')
        same "the user legend's lines are read" \
            "F1: /Boveda|F2: /Online|F3: /Resucitar /Curar|F4: /Online Gm|F5: Nada|F6: Ocultarse|F7: /Meditar|F8: /Comerciar|F9: Pegar|F12: /Salir" \
            "$lines"
        # Tab walks the lines, each read as the focus reaches it, round to the first.
        same "Tab reads the user legend's lines" \
            "F1: /Boveda|F2: /Online|F3: /Resucitar /Curar|F4: /Online Gm|F5: Nada|F6: Ocultarse|F7: /Meditar|F8: /Comerciar|F9: Pegar|F12: /Salir|F1: /Boveda" \
            "$(a11y tab "Usuarios" 11 | sed -n 's/^focus=//p' | paste -sd'|')"
        must "the user legend closes" close "Usuarios" && must "the user legend goes" gone "Usuarios" 5000
    fi
    must "the macro window closes" close "$MACRO"
fi

echo "screen readers: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# End-to-end tests of the Windows program under Wine: the real GmTolvane.exe
# beside our sink (holds the focus, logs every key and character it gets) and
# our probe (looks at and drives windows from outside).
#
#   run_tests.sh <GmTolvane.exe> <sink.exe> <probe.exe> <output folder>
#
# Needs DISPLAY (an X server with a window manager), WINEPREFIX (booted) and
# WINE (the wine64 loader). Screenshots go to <output folder>/shots.
set -uo pipefail

EXE=$1 SINK=$2 PROBE=$3 OUT=$4
: "${WINE:?}" "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEDEBUG=-all

APP=$OUT/app SHOTS=$OUT/shots
rm -rf "$APP" "$SHOTS"
mkdir -p "$APP" "$SHOTS"
cp "$EXE" "$APP/GmTolvane.exe"
cp "$SINK" "$APP/sink.exe"
cp "$PROBE" "$APP/probe.exe"
winpath() { echo "Z:${1//\//\\}"; }

MAIN=" > Gm Tolvane < ~ www.gmtolvane.example ~ By Marnoc V 2.0"
MACRO="Macro Usuarios / GM"
passed=0 failed=0
ok() { passed=$((passed + 1)); echo "  ok   $1"; }
bad() { failed=$((failed + 1)); echo "  FAIL $1${2:+: $2}"; }
check() {  # check <description> <command...>
    local d=$1; shift
    if "$@"; then ok "$d"; else bad "$d"; fi
}
same() {  # same <description> <expected> <actual>
    if [ "$2" = "$3" ]; then ok "$1"; else bad "$1" "expected [$2], got [$3]"; fi
}

# A window's line once the probe answers ("no such window" is an answer).
info() { answer info "$1"; printf '%s\n' "$SAID"; }
visible() { info "$1" | grep -q '^visible=1'; }
hidden() { info "$1" | grep -q '^visible=0'; }
absent() { [ "$(info "$1")" = "no such window" ]; }
waitfor() { ask wait "$1" "${2:-10000}"; }
# waits <description> <caption> [ms] and goes <description> <caption> [ms]:
# the window is shown, or has gone, within the time; what the probe said is
# told on a failure.
waits() { if ask wait "$2" "${3:-10000}"; then ok "$1"; else bad "$1" "$(said)"; fi; }
goes() { if ask gone "$2" "${3:-3000}"; then ok "$1"; else bad "$1" "$(said)"; fi; }
# The n-th text box's text exactly as the probe reads it (its last line
# breaks kept), once the probe has read it (5 s at most).
edit() {
    local i out=""
    for i in $(seq 25); do out=$(probe text "$1" "$2" && echo .) && break; sleep 0.2; done
    printf '%s' "${out%.}"
}
# soon <command...>: true once the command is (5 s at most).
soon() {
    local i
    for i in $(seq 50); do "$@" && return 0; sleep 0.1; done
    return 1
}
# same_soon <description> <expected> <command...>: same, once the command
# prints what is expected or after 5 s.
same_soon() {
    local d=$1 want=$2
    local i
    shift 2
    for i in $(seq 50); do [ "$("$@")" = "$want" ] && break; sleep 0.1; done
    same "$d" "$want" "$("$@")"
}
quests_hex() { od -An -tx1 -v "$APP/quests.dat" 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# shot <name> <caption> (tests/e2e/wine/lib.sh).
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# USER_KEYS, USER_TEXT, GM_KEYS, GM_TEXT: what each function key types.
. "$(dirname "${BASH_SOURCE[0]}")/../commands.sh"
# give_focus <X window>: bounded, for every focus change.
. "$(dirname "${BASH_SOURCE[0]}")/../focus.sh"
# pixels <description> <check> <arguments>: a check of tests/e2e/pixels.py on
# the client area of the last screenshot.
pixels() {
    local d=$1 what=$2 why; shift 2
    if why=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../pixels.py" "$what" "$SHOTS/.client.png" "$@"); then
        ok "$d"
    else
        bad "$d" "$why"
    fi
}

# ------------------------------------------------------------------ keys
SINKLOG=$APP/sink.log
sink_lines() { wc -l <"$SINKLOG"; }
# Characters the sink got after line $1, as decimal codes.
# (Both logs are written by Windows programs: CR LF line ends.)
sink_chars() { tail -n +"$(($1 + 1))" "$SINKLOG" | tr -d '\r' | awk '$1 == "C" { printf "%s ", $2 }' | sed 's/ $//'; }
codes() { printf '%b' "$1" | od -An -tu1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
press() {  # a short press, as a hand makes it
    xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"
}
# Presses a key and waits until the sink has at least the expected number of
# characters (or 3 s), then compares them exactly.
types() {  # types <description> <key> <expected text (printf %b)>
    local before want got n i
    before=$(sink_lines)
    want=$(codes "$3")
    n=$(wc -w <<<"$want")
    press "$2"
    for i in $(seq 30); do
        got=$(sink_chars "$before")
        [ "$(wc -w <<<"$got")" -ge "$n" ] && break
        sleep 0.1
    done
    sleep 0.3  # anything more that would come: an absence, so a quiet 300 ms
    same "$1" "$want" "$(sink_chars "$before")"
}
focus_sink() { give_focus "$(xdotool search --name '^GT Sink$' | head -n 1)"; }
# every_command <profile's table in commands.sh>: each of its keys types its
# command.
every_command() {
    local -n keys_of=$1_KEYS text_of=$1_TEXT
    local i
    for i in "${!keys_of[@]}"; do
        types "${keys_of[i]} types $(echo ${text_of[i]//$CR/ })" "${keys_of[i]}" "${text_of[i]}"
    done
}

start_program() {  # start_program [VAR=value...]
    xdotool mousemove 1000 740  # the pointer away from where windows open
    (cd "$APP" && exec env "$@" "$WINE" GmTolvane.exe >/dev/null 2>&1) &
    PROGRAM=$!
}
program_ends() {  # waits up to 10 s for the program to end
    local i
    for i in $(seq 100); do
        kill -0 "$PROGRAM" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# --------------------------------------------------------------- splash
echo "splash (time slowed down 300 times, to photograph it)"
start_program GMTOLVANE_SLOWDOWN=300
if waitfor "Cargando" 20000; then
    ok "the splash comes first"
    same "the splash's client area is 5850 x 3255 twips" "client=390x217" \
        "$(info Cargando | grep -o 'client=[0-9x]*')"
    shot 01-splash "Cargando"
else
    bad "the splash comes first"
fi
waits "the main window follows" "$MAIN" 20000
check "the splash is gone then" absent "Cargando"
must "$MAIN closes" close "$MAIN"
check "closing the last window ends the program" program_ends
kill "$PROGRAM" 2>/dev/null

# ------------------------------------------------------------- main run
echo "main run"
TRACE=$APP/trace.log
trace() { tr -d '\r' <"$TRACE"; }
# press_button <caption> <button> <form.control> (tests/e2e/wine/lib.sh)
# waits for the trace's "clicked" line. A click whose handler waits for a
# message box (Stop, Guardar over another program's save) writes that line
# only once the box is answered: those clicks are checked as posted, and the
# box is waited for. A check box's click has no such line either.
(cd "$APP" && "$WINE" sink.exe "$(winpath "$SINKLOG")" >/dev/null 2>&1) &
SINKPID=$!
for i in $(seq 50); do [ -s "$SINKLOG" ] || [ -e "$SINKLOG" ] && break; sleep 0.1; done
start_program GMTOLVANE_TRACE="$(winpath "$TRACE")"
waits "the main window opens" "$MAIN" 20000
# The program traces a window as shown once its showing has returned: the
# probe can see it shown a little before that line is written.
first_shown() { trace | grep -E '^(shown|unloaded)' | head -3 | paste -sd'|'; }
same_soon "splash shown, unloaded, then the main window shown" \
    "shown frmCargar 390x217|unloaded frmCargar 390x217|shown frmMain 287x134" first_shown
same "the main window's client area is 4305 x 2010 twips" "client=287x134" \
    "$(info "$MAIN" | grep -o 'client=[0-9x]*')"
check "the main window is a tool window at the screen's top-left" \
    bash -c "[[ '$(info "$MAIN")' =~ outer=0,0\ .*exstyle=0x[0-9a-f]*[89a-f][0-9a-f]$ ]]"
check "the help box starts empty" [ -z "$(edit "$MAIN" 0)" ]
shot 02-main "$MAIN"

origin=$(info "$MAIN" | sed -n 's/.*origin=\([0-9-]*\),\([0-9-]*\).*/\1 \2/p')
read -r OX OY <<<"$origin"
# hover <description> <x> <y> <help text>: the pointer moved to and fro by a
# pixel at x, y of the main window until its help box shows the text (5 s
# at most), as a hand's pointer comes to rest.
hover() {
    local i
    for i in $(seq 50); do
        xdotool mousemove $((OX + $2 + i % 2)) $((OY + $3 + i % 2))
        [ "$(edit "$MAIN" 0)" = "$4" ] && break
        sleep 0.1
    done
    same "$1" "$4" "$(edit "$MAIN" 0)"
}
# Pointer over "Comandos Game Master" (120, 120, 2055, 255 twips), then the free area.
hover "pointer over a button writes its help" 76 16 "Comandos de Game Master"
hover "pointer over the free area writes By Marnoc" 280 2 "By Marnoc"
# "Listado de NPC Comunes": its help wraps; the box shows the first line only.
hover "a help text that wraps" 76 32 "Npc Comunes, porejemplo el monje, el comerciante,etc"
shot 02-main-help "$MAIN"
pixels "... shows one line, no sliver of the second" one-line 10 114 269 15 404040

# A real click on "Macro User / GM" (120, 1320, 2055, 255 twips).
xdotool mousemove $((OX + 76)) $((OY + 96)) click 1
waits "Macro User / GM opens the macro window" "$MACRO" 5000
check "... and hides the main window" hidden "$MAIN"
shot 03-macro "$MACRO"
same "the profile starts as Usuarios" "Usuarios" "$(edit "$MACRO" 2)"
[[ $(edit "$MACRO" 0) =~ ^-?[0-9]+$ ]] && ok "the cursor position is shown" || bad "the cursor position is shown"

# Tab walks the controls by tab index, the frame's two boxes first, going
# round from the last to the first; Shift+Tab goes back.
focused() { trace | sed -n 's/^focused frmMacro\.//p' | tail -n 1; }
tab_to() {  # tab_to <key> <control>: waits up to 3 s for the focus to get there
    local i
    xdotool key "$1"
    for i in $(seq 30); do [ "$(focused)" = "$2" ] && break; sleep 0.1; done
    same "$1 to $2" "$2" "$(focused)"
}
give_focus "$(xdotool search --name "^$MACRO\$" | head -n 1)"
for i in $(seq 30); do [ "$(focused)" = MouseX ] && break; sleep 0.1; done
same "the macro window has the focus in X" MouseX "$(focused)"
for c in MouseY Command3 Command1 Command2 Status MouseX; do tab_to Tab "$c"; done
for c in Status Command2; do tab_to shift+Tab "$c"; done

focus_sink
echo "user profile"
every_command USER
types "F5 types nothing" F5 ''
types "F10 types nothing" F10 ''

before=$(sink_lines)
xdotool keydown F7; sleep 1.5; xdotool keyup F7; sleep 0.4   # held 1.5 s; then no second command
same "a key held for 1.5 s types once" "$(codes "${USER_TEXT[4]}")" "$(sink_chars "$before")"

echo "repeats"
# The repeats are the behaviour in time: counted over windows of a few
# seconds, each begun 500 ms after a switch so that a tick under way is not
# counted.
press F6; before=$(sink_lines); sleep 3.2
got=$(sink_chars "$before")
[[ $got =~ ^79\ 79\ 79( 79)?$ ]] && ok "F6: an O every second" || bad "F6: an O every second" "[$got]"
press F6; sleep 0.5; before=$(sink_lines); sleep 1.5
same "F6 again: the O stops" "" "$(sink_chars "$before")"
press F9; before=$(sink_lines); sleep 2.2
got=$(sink_chars "$before")
[[ $got =~ ^17\ 17( 17)?$ ]] && ok "F9: Control+Q every second" || bad "F9: Control+Q every second" "[$got]"
press F6; sleep 0.5; before=$(sink_lines); sleep 2.2
got=$(sink_chars "$before")
[[ $got =~ ^17\ 79\ 17\ 79( 17 79)?$ ]] && ok "both: Control+Q, then O" || bad "both: Control+Q, then O" "[$got]"
press F6; press F9; sleep 0.5; before=$(sink_lines); sleep 1.5
same "both off: nothing more" "" "$(sink_chars "$before")"

echo "Game Master profile"
press_button "$MACRO" "Game Master" frmMacro.Command1
same_soon "Game Master selects its profile" "Game Master" edit "$MACRO" 2
focus_sink
every_command GM
press F9; before=$(sink_lines); sleep 1.5   # a repeat would have typed within it
same "F9 does nothing for a Game Master" "" "$(sink_chars "$before")"

press_button "$MACRO" "Teclas" frmMacro.Command3
waits "Teclas with Game Master opens the GM legend" "GM" 5000
shot 04-legend-gm "GM"
press_button "$MACRO" "Usuarios" frmMacro.Command2
soon eval '[ "$(edit "$MACRO" 2)" = Usuarios ]' || bad "Usuarios selects its profile"
press_button "$MACRO" "Teclas" frmMacro.Command3
waits "Teclas with Usuarios opens the user legend" "Usuarios" 5000
shot 05-legend-usuarios "Usuarios"
must "GM closes" close "GM"; must "Usuarios closes" close "Usuarios"
must "$MACRO closes" close "$MACRO"
waits "closing the macro window shows the main window again" "$MAIN" 5000

echo "notification icon"
press_button "$MAIN" "Systray" frmMain.cmdSystray
check "Systray hides the main window" soon hidden "$MAIN"
# (The real icon in the tray, at every scaling: dpi.sh.)
# A pointer movement over the window is never taken for the icon, even where
# its x in pixels is an icon event's code.
must "a message is posted to $MAIN" post "$MAIN" 512 0 513
sleep 0.4   # WM_MOUSEMOVE at x = 513; that nothing follows has no event to wait for
check "a pointer movement does not bring it back" hidden "$MAIN"
trace | grep -q '^icon ' && bad "no pointer movement went the icon's way" || ok "no pointer movement went the icon's way"

echo "a second start"
second_start() {  # starts another copy; true when it ended within 10 s
    (cd "$APP" && exec "$WINE" GmTolvane.exe >/dev/null 2>&1) &
    local pid=$! i
    for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || { wait "$pid"; return; }; sleep 0.1; done
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    return 1
}
check "a second start ends by itself" second_start
waits "... and brings the hidden main window back" "$MAIN" 5000
press_button "$MAIN" "Macro User / GM" frmMain.cmdMacro
waits "the macro window opens" "$MACRO" 5000
check "a second start while the macro runs ends by itself" second_start
waits "... and shows the main window" "$MAIN" 5000
focus_sink
types "F1 types its command once with two starts" F1 "${USER_TEXT[0]}"
must "$MACRO closes" close "$MACRO"
must "$MACRO goes" gone "$MACRO" 3000

echo "stopwatch"
press_button "$MAIN" "Contador para Torneos" frmMain.cmdContador
waits "Contador para Torneos opens the stopwatch" "Contador" 5000
check "... and unloads the main window" absent "$MAIN"
shot 06-contador "Contador"
pixels "every counter's 0 is whole" same-glyphs 8 15 16 8 32 56 80
must "Siempre Visible is clicked" click "Contador" "Siempre Visible"
on_top() { [[ $(info Contador) =~ exstyle=0x[0-9a-f]*[89a-f]$ ]]; }
soon on_top && ok "Siempre Visible puts it on top" || bad "Siempre Visible puts it on top" "$(info Contador)"
# The stopwatch counts real seconds: at least the 2.5 s slept, at most the
# whole time from before the first click to after the second (starting the
# probe takes a while under a loaded Wine).
t0=$(date +%s.%N)
press_button "Contador" "Comenzar" frmContador.Command1
sleep 2.5   # the time the stopwatch is to count
must "Stop is clicked" click "Contador" "Stop"
t1=$(date +%s.%N)
report=$(probe msgbox "Gm_tolvane" 5000 keep)
if [[ $report =~ text=Tiempo:\ ([0-9]+)\ Segndos,\ 0\ Minutos,\ 0\ Horas,\ 0\ Dias\. ]] &&
    python3 -c 'import sys; n, a, b = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]); sys.exit(not 2 <= n <= b - a + 1)' \
        "${BASH_REMATCH[1]}" "$t0" "$t1"; then
    ok "Stop reports the time"
else
    bad "Stop reports the time" "$report (clicks $(python3 -c 'import sys; print("%.1f" % (float(sys.argv[2]) - float(sys.argv[1])))' "$t0" "$t1") s apart)"
fi
same "the report box has OK only and no icon" "buttons=OK|icons=0" "$(grep -E '^(buttons|icons)=' <<<"$report" | paste -sd'|')"
# Above the stopwatch kept on top, in the X server's stacking order.
above() {  # above <caption> <caption below>: true when the first is higher
    local a b
    a=$(printf '0x%x' "$(xdotool search --name "^$1\$" | head -n 1)")
    b=$(printf '0x%x' "$(xdotool search --name "^$2\$" | head -n 1)")
    xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x' |
        awk -v a="$a" -v b="$b" '$1 == a {ai = NR} $1 == b {bi = NR} END {exit !(ai > bi && bi > 0)}'
}
check "the report is above the stopwatch kept on top" above "Gm_tolvane" "Contador"
shot 07-report "Gm_tolvane"
must "the box is answered" msgbox "Gm_tolvane" 2000
goes "OK closes the report" "Gm_tolvane" 3000
xdotool mousemove 1000 740
must "Contador closes" close "Contador"
waits "closing the stopwatch brings the main window back" "$MAIN" 5000
check "... freshly loaded, help box empty" [ -z "$(edit "$MAIN" 0)" ]

echo "notepad"
NOTES="Quests / Torneos"
rm -f "$APP/quests.dat"
press_button "$MAIN" "Quests y Torneos" frmMain.cmdQuests
waits "Quests y Torneos opens the notepad" "$NOTES" 5000
must "text is typed into $NOTES" settext "$NOTES" 0 'Juan\r\nPeña'
press_button "$NOTES" Guardar frmQuests.cmdGuardar
same "Guardar writes the text in ANSI with CR LF" "4a 75 61 6e 0d 0a 50 65 f1 61 0d 0a" "$(quests_hex)"
shot 08-quests "$NOTES"
# Enter on the focused "Guardar" saves too (a press that slides off the button
# before the release gives it the focus without a click).
rm -f "$APP/quests.dat"
read -r QX QY <<<"$(info "$NOTES" | sed -n 's/.*origin=\([0-9-]*\),\([0-9-]*\).*/\1 \2/p')"
give_focus "$(xdotool search --name "^$NOTES\$" | head -n 1)"
xdotool mousemove $((QX + 220)) $((QY + 88)) mousedown 1; sleep 0.2   # held, as a hand holds it
xdotool mousemove $((QX + 220)) $((QY + 150)) mouseup 1
sleep 0.3   # a save would come at once; that none does has no event to wait for
check "a press that slides off Guardar saves nothing" [ ! -e "$APP/quests.dat" ]
xdotool key Return
same_soon "Enter on the focused Guardar writes the file" "4a 75 61 6e 0d 0a 50 65 f1 61 0d 0a" quests_hex
press_button "$NOTES" Limpiar frmQuests.cmdLimpiar
same "Limpiar empties the box" "" "$(edit "$NOTES" 0)"
press_button "$NOTES" "Abrir Personajes" frmQuests.cmdAbrir
same "Abrir Personajes reads it back" "Juan|Peña" "$(edit "$NOTES" 0 | paste -sd'|')"
# Opened, saved, opened and saved again: the same bytes, no line more.
cp "$APP/quests.dat" "$APP/quests.orig"
for round in 1 2; do
    press_button "$NOTES" "Abrir Personajes" frmQuests.cmdAbrir
    press_button "$NOTES" Guardar frmQuests.cmdGuardar
done
check "an ANSI CR LF list opened and saved twice is byte for byte the same" cmp -s "$APP/quests.dat" "$APP/quests.orig"
rm -f "$APP/quests.orig"
# A list as a Linux editor (or Windows Notepad) writes it, UTF-8 with LF
# line ends: shown with its accents, a name with "ñ" typed at its end and
# saved in UTF-8 with LF, every other byte as it was.
printf '\xc3\x91and\xc3\xba - s\xc3\xa1bado\nMarnoc\n' >"$APP/quests.dat"
press_button "$NOTES" "Abrir Personajes" frmQuests.cmdAbrir
same "a UTF-8 LF list shows its accents and lines" "Ñandú - sábado|Marnoc" "$(edit "$NOTES" 0 | paste -sd'|')"
shot 08-quests-utf8 "$NOTES"
must "text is typed into $NOTES" append "$NOTES" 0 '\r\nMuñoz'
press_button "$NOTES" Guardar frmQuests.cmdGuardar
same "... and is saved in UTF-8 with LF after a name is typed" \
    "$(printf '\xc3\x91and\xc3\xba - s\xc3\xa1bado\nMarnoc\nMu\xc3\xb1oz\n' | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')" \
    "$(quests_hex)"
check "... valid UTF-8" sh -c "iconv -f UTF-8 -t UTF-8 '$APP/quests.dat' >/dev/null"
# Every byte survives an edit elsewhere: a non-breaking space, a lone LF
# inside a line, a NUL. One character typed at the end of the text reaches
# the program as that change alone.
printf 'Pe\xf1a\xa0uno\ndos\x00tres\r\nfin' >"$APP/quests.dat"
press_button "$NOTES" "Abrir Personajes" frmQuests.cmdAbrir
give_focus "$(xdotool search --name "^$NOTES\$" | head -n 1)"
xdotool key --clearmodifiers ctrl+End; xdotool type --delay 50 x
for i in $(seq 50); do trace | grep -q '^change frmQuests 22 0 1 ' && break; sleep 0.1; done
check "a key typed in the notepad is sent as the change it made" sh -c "tr -d '\r' <'$TRACE' | grep -q '^change frmQuests 22 0 1 '"
press_button "$NOTES" Guardar frmQuests.cmdGuardar
same "an edit keeps a non-breaking space, a lone LF and a NUL" \
    "50 65 f1 61 a0 75 6e 6f 0a 64 6f 73 00 74 72 65 73 0d 0a 66 69 6e 78" \
    "$(quests_hex)"
# Typing as a hand does: a line break taken back with Backspace, a
# selection deleted, two lines copied and pasted, the paste undone.
press_button "$NOTES" Limpiar frmQuests.cmdLimpiar
q=$(xdotool search --name "^$NOTES\$" | head -n 1)
give_focus "$q"
xdotool mousemove --window "$q" 60 60 click 1
xdotool type --delay 40 ab; xdotool key Return; xdotool type --delay 40 cd
xdotool key --delay 40 BackSpace BackSpace BackSpace; xdotool type --delay 40 x
xdotool key Return; xdotool type --delay 40 12345; xdotool key --delay 40 shift+Home Delete
xdotool type --delay 40 uno
xdotool key --delay 60 ctrl+a ctrl+c ctrl+End Return ctrl+v
notes_lines() { edit "$NOTES" 0 | paste -sd'|'; }
same_soon "typed, erased across a line break, a selection deleted, two lines pasted" "abx|uno|abx|uno" notes_lines
xdotool key ctrl+z
same_soon "Ctrl+Z takes the paste back" "abx|uno|" notes_lines
xdotool key --delay 60 ctrl+z ctrl+z
same_soon "... then the line break and the word typed, a step each" "abx|" notes_lines
xdotool key ctrl+y
same_soon "Ctrl+Y redoes the word" "abx|uno" notes_lines
# Limpiar is a step too.
press_button "$NOTES" Limpiar frmQuests.cmdLimpiar
give_focus "$q"
xdotool key ctrl+z
same_soon "Ctrl+Z takes Limpiar back" "abx|uno" notes_lines
press_button "$NOTES" Guardar frmQuests.cmdGuardar
same "... and Guardar writes what was typed" "61 62 78 0d 0a 75 6e 6f 0d 0a" \
    "$(quests_hex)"
# Another program saves over the list (a new file renamed over it):
# "Guardar" asks, and "No" leaves that program's file.
printf 'Ana\r\nBeto\r\nDora\r\n' >"$APP/quests.new" && mv "$APP/quests.new" "$APP/quests.dat"
must "text is typed into $NOTES" append "$NOTES" 0 "Zed"
must "Guardar is clicked" click "$NOTES" "Guardar"
asked=$(probe msgbox "Gm_tolvane" 5000 no)
same "Guardar asks before writing over another program's save" "buttons=Sí,No" "$(grep '^buttons=' <<<"$asked")"
must "Gm_tolvane goes" gone "Gm_tolvane" 3000
same '... and "No" leaves its file' "41 6e 61 0d 0a 42 65 74 6f 0d 0a 44 6f 72 61 0d 0a" \
    "$(quests_hex)"
# Closing with names not saved asks; "Cancelar" keeps the window and its
# text, "Sí" saves them ("Sí" to replace the other program's file too).
must "text is typed into $NOTES" append "$NOTES" 0 "Carla"
must "$NOTES closes" close "$NOTES"
asked=$(probe msgbox "Gm_tolvane" 5000 cancel)
same "closing with names not saved asks, in Spanish" "buttons=Sí,No,Cancelar" "$(grep '^buttons=' <<<"$asked")"
must "Gm_tolvane goes" gone "Gm_tolvane" 3000
waits '... "Cancelar" keeps the window' "$NOTES" 2000
same "... and its text" "abx|unoZedCarla" "$(edit "$NOTES" 0 | paste -sd'|')"
must "$NOTES closes" close "$NOTES"
must "the question is answered" msgbox "Gm_tolvane" 5000 yes
# The question whether to write over the other program's save follows at
# once, under the same title: it is told apart by its buttons.
if said_soon $'buttons=Sí,No\n' msgbox "Gm_tolvane" 2000 keep; then
    must "the second question is answered" msgbox "Gm_tolvane" 5000 yes
else
    bad '... "Sí" asks whether to write over the other save' "$(said)"
fi
goes '... "Sí" saves, and the window closes' "$NOTES" 5000
same "... with the names" "61 62 78 0d 0a 75 6e 6f 5a 65 64 43 61 72 6c 61 0d 0a" \
    "$(quests_hex)"
# A list Windows Notepad saved as "Unicode" (UTF-16 LE after FF FE), opened,
# edited and saved: UTF-16 still.
printf '\xff\xfeJ\x00o\x00s\x00\xe9\x00\r\x00\n\x00\x16\x04o\x00r\x00a\x00\r\x00\n\x00' >"$APP/quests.dat"
press_button "$MAIN" "Quests y Torneos" frmMain.cmdQuests
must "the notepad opens" wait "$NOTES" 5000
press_button "$NOTES" "Abrir Personajes" frmQuests.cmdAbrir
same_soon "a Unicode list from Notepad opens as its text" "José|Жora" notes_lines
must "text is typed into $NOTES" append "$NOTES" 0 "X"
press_button "$NOTES" "Guardar" frmQuests.cmdGuardar
want="ff fe 4a 00 6f 00 73 00 e9 00 0d 00 0a 00 16 04 6f 00 72 00 61 00 58 00 0d 00 0a 00"
same_soon "... and after an edit is saved in UTF-16" "$want" quests_hex
same "... which reads back as UTF-16" "José|ЖoraX" "$(iconv -f UTF-16 -t UTF-8 "$APP/quests.dat" | tr -d '\r' | paste -sd'|')"
# A name the ANSI list cannot hold: "Sí" saves it as UTF-8 with the mark,
# as Notepad writes UTF-8.
printf 'Ana\r\n' >"$APP/quests.dat"
press_button "$NOTES" "Abrir Personajes" frmQuests.cmdAbrir
for i in $(seq 50); do [ "$(edit "$NOTES" 0 | paste -sd'|')" = "Ana" ] && break; sleep 0.1; done
must "text is typed into $NOTES" append "$NOTES" 0 '\r\nЖора'
must "Guardar is clicked" click "$NOTES" "Guardar"
asked=$(probe msgbox "Gm_tolvane" 5000 yes)
same "a name the list cannot hold offers UTF-8" "buttons=Sí,No" "$(grep '^buttons=' <<<"$asked")"
want="ef bb bf 41 6e 61 0d 0a d0 96 d0 be d1 80 d0 b0 0d 0a"
same_soon '... and "Sí" saves the list so' "$want" quests_hex
must "$NOTES closes" close "$NOTES"
goes "... and closes without a question, as it is saved" "$NOTES" 5000

echo "the other windows"
n=9
for row in "cmdComandos|Comandos Game Master|Comandos Gm" "cmdMapa|Mapa|Mapa Velmora Online" \
    "cmdNpc|Listado de NPC Comunes|NPC Comunes" "cmdReglamento|Reglamento|Reglamento" \
    "cmdNpsHost|Listado de NPC Hostiles|Listado de NPC - HOSTILES" \
    "cmdObj|Lista de Objetos|Lista de Objetos (Util para editar Charfiles)" \
    "cmdCreditos|Creditos|Creditos" "cmdDatIp|Informacion de la PC|Informacion de tu PC"; do
    IFS='|' read -r control button caption <<<"$row"
    if press_button "$MAIN" "$button" "frmMain.$control" && waitfor "$caption" 5000; then
        ok "$button opens \"$caption\""
        shot "$(printf '%02d' $n)-${caption//[^A-Za-z]/_}" "$caption"
        case $caption in
            "Comandos Gm"|"NPC Comunes"|"Reglamento"|"Listado de NPC - HOSTILES")
                pixels "... its read-only box has the window colour" background 12 12 $((CW - 48)) $((CH - 24)) ffffff ;;
        esac
        must "$caption closes" close "$caption"
        must "$caption goes" gone "$caption" 3000
    else
        bad "$button opens \"$caption\"" "$(said)"
    fi
    n=$((n + 1))
done

echo "end"
must "$MAIN closes" close "$MAIN"
check "closing the last window ends the program" program_ends
same "the program said so last" "ended" "$(trace | tail -n 1)"
kill "$PROGRAM" 2>/dev/null

echo "keys the system refused"
start_program GMTOLVANE_REFUSE_KEYS=1 GMTOLVANE_TRACE="$(winpath "$TRACE")"
waits "the program starts" "$MAIN" 20000
press_button "$MAIN" "Macro User / GM" frmMain.cmdMacro
waits "the macro window opens" "$MACRO" 5000
focus_sink
types "F1 types its command once" F1 "${USER_TEXT[0]}"
probe wait "Gm_tolvane" 5000 >/dev/null && shot 30-refused-keys "Gm_tolvane"
refused=$(probe msgbox "Gm_tolvane" 5000)
same "the macro window tells why the keys did not arrive" \
    "text=El juego se está ejecutando como administrador y no recibe las teclas: cierre Gm Tolvane y ábralo también como administrador." \
    "$(grep '^text=' <<<"$refused")"
focus_sink
types "F2 types its command once" F2 "${USER_TEXT[1]}"
probe msgbox "Gm_tolvane" 1500 >/dev/null && bad "told only once per game" || ok "told only once per game"

echo "the end of the session"
# Wine asks every program to end as a log-off does (WM_QUERYENDSESSION to
# each window, then WM_ENDSESSION). With names not saved in the notepad the
# program asks as closing it does; the answer decides.
# unsaved_notes: the notepad open on "Ana", with "Beto" typed after it.
unsaved_notes() {
    printf 'Ana\r\n' >"$APP/quests.dat"
    press_button "$MAIN" "Quests y Torneos" frmMain.cmdQuests
    must "the notepad opens" wait "$NOTES" 5000
    press_button "$NOTES" "Abrir Personajes" frmQuests.cmdAbrir
    for i in $(seq 50); do [ "$(edit "$NOTES" 0 | paste -sd'|')" = "Ana" ] && break; sleep 0.1; done
    must "text is typed into $NOTES" append "$NOTES" 0 '\r\nBeto'
    for i in $(seq 50); do [ "$(edit "$NOTES" 0 | paste -sd'|')" = "Ana|Beto" ] && break; sleep 0.1; done
}
# log_off <answer>: ends the session in the background, answers the
# question, and waits for wineboot (bounded by its timeout); prints the
# question's buttons.
log_off() {
    local pid asked
    (timeout 30 "$WINE" wineboot --end-session >/dev/null 2>&1) &
    pid=$!
    asked=$(probe msgbox "Gm_tolvane" 10000 "$1")
    must "Gm_tolvane goes" gone "Gm_tolvane" 3000
    wait "$pid" 2>/dev/null
    grep '^buttons=' <<<"$asked"
}
unsaved_notes
same "a log-off with names not saved asks, in Spanish" "buttons=Sí,No,Cancelar" "$(log_off cancel)"
check '... "Cancelar" keeps the program' kill -0 "$PROGRAM"
waits "... and the notepad" "$NOTES" 2000
same "... with its text" "Ana|Beto" "$(edit "$NOTES" 0 | paste -sd'|')"
same "... and the file as it was" "41 6e 61 0d 0a" "$(quests_hex)"
same '"Sí" asks the same' "buttons=Sí,No,Cancelar" "$(log_off yes)"
check '... saves and ends the program' program_ends
same "... by its own way out" "ended with the session" "$(trace | tail -n 1)"
same "... with the names" "41 6e 61 0d 0a 42 65 74 6f 0d 0a" "$(quests_hex)"
kill "$PROGRAM" 2>/dev/null
start_program GMTOLVANE_TRACE="$(winpath "$TRACE")"
waits "the program starts again" "$MAIN" 20000
unsaved_notes
same '"No" asks the same' "buttons=Sí,No,Cancelar" "$(log_off no)"
check "... ends the program" program_ends
same "... and leaves the file" "41 6e 61 0d 0a" "$(quests_hex)"
kill "$PROGRAM" 2>/dev/null
start_program GMTOLVANE_TRACE="$(winpath "$TRACE")"
waits "the program starts again" "$MAIN" 20000
(timeout 30 "$WINE" wineboot --end-session >/dev/null 2>&1)
check "a log-off with nothing to save ends the program without a question" program_ends
same "... by its own way out" "ended with the session" "$(trace | tail -n 1)"
kill "$PROGRAM" 2>/dev/null

echo "a killed copy"
start_program
waits "the program starts again" "$MAIN" 20000
kill -9 "$PROGRAM" 2>/dev/null; wait "$PROGRAM" 2>/dev/null
must "$MAIN goes" gone "$MAIN" 5000
start_program
waits "a copy killed outright does not block the next start" "$MAIN" 20000
must "$MAIN closes" close "$MAIN"
check "... which ends normally" program_ends
kill "$PROGRAM" 2>/dev/null
kill "$SINKPID" 2>/dev/null

echo
echo "wine e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

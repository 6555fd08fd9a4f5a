#!/usr/bin/env bash
# Wine's own notepad as the real client: one build of the program (the
# Windows .exe under Wine, or the Linux program beside it on the same X
# server) types every command of both profiles into notepad under many
# keyboard layouts, plain, with Caps Lock on and with Shift held during the
# function key. The text is read back from notepad's edit box after each
# layout, and at the end notepad saves it (Control+S, ANSI) and the file is
# compared byte for byte.
#
#   notepad_layouts.sh exe <GmTolvane.exe> <probe.exe> <work folder>
#   notepad_layouts.sh linux <gm-tolvane-e2e> <probe.exe> <work folder>
#
# Needs DISPLAY (X server with a window manager), WINEPREFIX (booted), WINE.
#
# Notepad's edit box stores each Enter as CR LF: the expected text is the
# commands' texts with every CR written as CR LF. It drops code 17
# (Control+Q): the F9 repeat leaves nothing, and only the "O" of the F6
# repeat is seen. Notepad binds F1 (help) and F3 (find next), whose windows
# would take the focus; Shift+F1 and Shift+F3 are bound to nothing, so those
# two keys are pressed with Shift held (the program must then set Shift
# aside while it types). With Control held a function key is the desktop's
# shortcut and types nothing: checked once, with Alt+F4 on a key legend.
set -uo pipefail

BUILD=$1 BIN=$2 PROBE=$3 WORK=$4
: "${WINE:?}" "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEDEBUG=-all
here=$(cd "$(dirname "$0")" && pwd)
XKBSTATE="python3 $here/../clients/xkbstate.py"
. "$here/../focus.sh"
. "$here/../commands.sh"
mkdir -p "$WORK"
passed=0 failed=0 FAILED_LAYOUTS=""
ok() { passed=$((passed + 1)); }
bad() { failed=$((failed + 1)); echo "  FAIL [$BUILD] $*"; FAILED_LAYOUTS+=" ${LAYOUT:-?}"; }

winpath() { echo "Z:${1//\//\\}"; }
# ask, must, press_button (tests/e2e/wine/lib.sh).
. "$here/lib.sh"
# The probe's output as it wrote it, CRs kept (notepad_text undoes them).
probe() { (cd "$WORK" && timeout 30 "$WINE" "$PROBE" "$@" 2>>"${PROBE_ERR:-/dev/null}"); }
# The edit box's text as it is, once the probe reads it (5 s at most): the
# probe's standard output writes each LF as CR LF, and ends with a line end
# of its own; both are undone here.
notepad_text() {
    local i
    for i in $(seq 25); do probe text "$NOTEPAD" 0 >"$WORK/read.txt" && break; sleep 0.2; done
    python3 -c '
import sys
t = sys.stdin.buffer.read().replace(b"\r\n", b"\n")
sys.stdout.buffer.write(t[:-1] if t.endswith(b"\n") else t)' <"$WORK/read.txt"
}
wait_for() {  # <tenths> <command...>
    local n=$1 i; shift
    for ((i = 0; i < n; i++)); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

keymap() { xkbcomp -xkb "$DISPLAY" - 2>/dev/null; }

# ------------------------------------------------------------------ notepad
FILE=$WORK/typed-$BUILD.txt
: >"$FILE"
NOTEPAD="typed-$BUILD.txt - Notepad"
(cd "$WORK" && exec "$WINE" notepad "$(winpath "$FILE")" >/dev/null 2>&1) &
NOTEPAD_PID=$!
PIDS=($NOTEPAD_PID)
cleanup() {
    local p
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT
must "notepad opens" wait "$NOTEPAD" 30000 || exit 1
# Wine may name the X window a little after the window it shows the probe.
NP=""
for _ in $(seq 100); do
    NP=$(xdotool search --name "^$NOTEPAD\$" 2>/dev/null | head -n 1)
    [ -n "$NP" ] && break
    sleep 0.1
done
[ -n "$NP" ] || { echo "notepad has no X window"; exit 1; }
# Wine sends keys only to the window the window manager has made active, and
# X sends them to the window that has the input focus. The two can differ
# for a while: the window manager names notepad active at once, but Wine
# takes the focus itself (WM_TAKE_FOCUS) when it gets round to it, which can
# be long after a keymap change has kept it busy. Until then the keys go to
# the window clicked last, the macro window. Wait for both.
focus_notepad() { give_focus "$NP"; }

# ------------------------------------------------------------------ program
MAIN=" > Gm Tolvane < ~ www.gmtolvane.example ~ By Marnoc V 2.0"
MACRO="Macro Usuarios / GM"
xdotool mousemove 1000 740
if [ "$BUILD" = exe ]; then
    cp "$BIN" "$WORK/GmTolvane.exe"
    TRACE=$WORK/trace-exe.log
    (cd "$WORK" && GMTOLVANE_TRACE="$(winpath "$TRACE")" exec "$WINE" GmTolvane.exe >/dev/null 2>&1) &
    PIDS+=($!)
    must "the program opens" wait "$MAIN" 30000 || exit 1
    press_button "$MAIN" "Macro User / GM" frmMain.cmdMacro || exit 1
    must "the macro window opens" wait "$MACRO" 10000 || exit 1
    profile() {  # usuarios | gm
        if [ "$1" = usuarios ]; then press_button "$MACRO" "Usuarios" frmMacro.Command2
        else press_button "$MACRO" "Game Master" frmMacro.Command1; fi
        focus_notepad
    }
else
    cp "$BIN" "$WORK/gm-tolvane"
    STATE=$WORK/state.txt
    (cd "$WORK" && GT_E2E_STATE="$STATE" exec ./gm-tolvane >"$WORK/linux.log" 2>&1) &
    PIDS+=($!)
    window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
    # open_macro <tenths>: the main window (waited for that long), a click on
    # its "Macro User / GM" (76, 96), and the macro window (10 s), in M.
    open_macro() {
        main=""
        for _ in $(seq "$1"); do main=$(window "$MAIN"); [ -n "$main" ] && break; sleep 0.1; done
        [ -n "$main" ] || { echo "the main window is not shown"; exit 1; }
        xdotool mousemove --window "$main" 76 96 click 1
        M=""
        for _ in $(seq 100); do M=$(window "$MACRO"); [ -n "$M" ] && break; sleep 0.1; done
        [ -n "$M" ] || { echo "no macro window"; exit 1; }
    }
    open_macro 300
    # A click can reach the program seconds after it was made, while the
    # window manager and Wine are busy with a keymap change of ours: the
    # keys must wait until the program shows the profile.
    profile() {  # usuarios | gm: a click on the option button
        local want=Usuarios y=16
        [ "$1" = gm ] && want="Game Master" y=48
        xdotool mousemove --window "$M" 48 "$y" click 1
        wait_for 100 grep -qxF "frmMacro.Status.text=$want" "$STATE" || echo "  (the profile is not $want)"
        focus_notepad
    }
    # The program keeps its spare keycodes bound while the macro window is
    # open (a busy game may read its keys late) and gives them back once it
    # closes: the window closed, the keymap compared, the window opened again.
    macro_gone() { [ -z "$(window "$MACRO")" ]; }
    keymap_once_closed() {  # <saved> <what>
        give_focus "$M" >/dev/null || true
        xdotool key --clearmodifiers alt+F4
        wait_for 100 macro_gone || bad "$LAYOUT $2: the macro window did not close"
        same_keymap "$1" "$2"
        open_macro 100
    }
fi

# ------------------------------------------------------------------ typing

# press <mode> <key>: a function key as a hand presses it; Shift held around
# it in mode "shift" and around F1 and F3 (see above), Control in mode "ctrl".
# Modifiers stay down a while after the key: the program presses again what
# it found held, so a release it has not yet seen would be undone by it.
press() {
    local mods=()
    [ "$1" = ctrl ] && mods+=(ctrl)
    case $1:$2 in shift:* | *:F1 | *:F3) mods+=(shift) ;; esac
    local m
    for m in "${mods[@]}"; do xdotool keydown "$m"; done
    xdotool keydown "$2"; sleep 0.25; xdotool keyup "$2"
    [ ${#mods[@]} -gt 0 ] && sleep 0.4
    for m in "${mods[@]}"; do xdotool keyup "$m"; done
    sleep 0.3
}

EXPECTED=$WORK/expected-$BUILD.txt
: >"$EXPECTED"
add() { printf '%s' "${1//$CR/$CR$'\n'}" >>"$EXPECTED"; }

# The edit box now holds exactly what was typed so far.
check_text() {  # <what>
    local want got i
    want=$(od -An -tx1 -v "$EXPECTED" | tr -d ' \n')
    for i in $(seq 20); do
        got=$(notepad_text | od -An -tx1 -v | tr -d ' \n')
        [ "$got" = "$want" ] && break
        [ ${#got} -ge ${#want} ] && [ "$i" -ge 3 ] && break
        sleep 0.3
    done
    if [ "$got" = "$want" ]; then ok; else
        notepad_text >"$WORK/now.txt"
        bad "$LAYOUT $1: notepad holds [$(cmp "$WORK/now.txt" "$EXPECTED" 2>&1 | head -1)]; $(python3 -c '
import sys
a, b = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
i = next((k for k in range(min(len(a), len(b))) if a[k] != b[k]), min(len(a), len(b)))
print("from byte", i, "got", repr(a[max(0, i - 20):i + 40]), "expected", repr(b[max(0, i - 20):i + 40]))' "$WORK/now.txt" "$EXPECTED")"
        # Start the next check from what notepad holds.
        cp "$WORK/now.txt" "$EXPECTED"
    fi
}

# profile_commands <usuarios|gm> <mode> <times>: each command of the
# profile, <times> in a row.
profile_commands() {
    local table=USER i n
    [ "$1" = gm ] && table=GM
    local -n keys_of=${table}_KEYS text_of=${table}_TEXT
    profile "$1"
    for i in "${!keys_of[@]}"; do
        for ((n = 0; n < $3; n++)); do press "$2" "${keys_of[i]}"; add "${text_of[i]}"; done
    done
}

set_layout() {  # <layouts[:group]>
    LAYOUT=$1
    setxkbmap -layout "${1%%:*}"
    case $1 in *:*) $XKBSTATE group "${1##*:}" ;; esac
    sleep 0.3
}

same_keymap() {  # <saved> <what>
    # The spare keycodes are given back two seconds after the last command.
    local i
    for i in $(seq 40); do keymap >"$WORK/now.xkb"; cmp -s "$1" "$WORK/now.xkb" && break; sleep 0.1; done
    if cmp -s "$1" "$WORK/now.xkb"; then ok; else bad "$LAYOUT $2: the keymap changed"; fi
}
same_state() {  # <state> <what>
    local got; got=$($XKBSTATE state)
    if [ "$got" = "$1" ]; then ok; else bad "$LAYOUT $2: keyboard state $got, expected $1"; fi
}

for L in ${GT_NOTEPAD_LAYOUTS:-us es latam fr de ru us,ru:1}; do
    echo "[$BUILD] layout $L"
    set_layout "$L"
    keymap >"$WORK/layout.xkb"
    s0=$($XKBSTATE state)
    # Every command twice in a row; then Caps Lock on for the user
    # profile's and Shift held for the Game Master's (one check of the text
    # per layout: each look at notepad costs a Wine process).
    profile_commands usuarios plain 2
    profile_commands gm plain 2
    same_state "$s0" "plain"
    $XKBSTATE caps on
    s1=$($XKBSTATE state)
    profile_commands usuarios caps 1
    same_state "$s1" "Caps Lock"
    $XKBSTATE caps off
    profile_commands gm shift 1
    same_state "$s0" "Shift"
    check_text "plain, Caps Lock, Shift"
    if [ "$BUILD" = exe ]; then same_keymap "$WORK/layout.xkb" "after typing"
    else keymap_once_closed "$WORK/layout.xkb" "after typing"; fi
done

# One layout for the first press of each command, another for the second.
echo "[$BUILD] layout es, then de between two presses"
profile usuarios
for i in "${!USER_KEYS[@]}"; do
    set_layout es
    press plain "${USER_KEYS[i]}"; add "${USER_TEXT[i]}"
    set_layout de
    press plain "${USER_KEYS[i]}"; add "${USER_TEXT[i]}"
done
LAYOUT="es/de"
check_text "switched"

# Function keys with Control held are the desktop's: nothing is typed. Alt+F4
# on a key legend closes it, and it stays closed.
LAYOUT=shortcuts
echo "[$BUILD] Control+F1, Control+F3, Alt+F4 on a key legend"
set_layout us
profile usuarios
press ctrl F1; press ctrl F3
if [ "$BUILD" = exe ]; then
    if press_button "$MACRO" "Teclas" frmMacro.Command3 && must "Teclas opens the legend" wait "Usuarios" 10000; then
        give_focus "$(xdotool search --onlyvisible --name '^Usuarios$' | head -n 1)"
        xdotool keydown alt; sleep 0.2; xdotool key F4; sleep 0.3; xdotool keyup alt
        # Gone, and still gone a second later (an absence: a quiet second).
        if ask gone "Usuarios" 5000 && sleep 1 && ask gone "Usuarios" 100; then ok
        else bad "Alt+F4: the legend is open" "$(said)"; fi
    fi
    focus_notepad
fi
check_text "Control+F1, Control+F3, Alt+F4"

# The repeats: code 17 (dropped by notepad) and "O" once a second.
set_layout us
profile usuarios
# The behaviour in time: on for 2.3 s, then a second for a tick under way.
press plain F9; press plain F6
sleep 2.3
press plain F6; press plain F9
sleep 1
notepad_text >"$WORK/now.txt"
size=$(stat -c %s "$EXPECTED")
tail=$(tail -c +$((size + 1)) "$WORK/now.txt")
if cmp -s -n "$size" "$WORK/now.txt" "$EXPECTED" && [[ $tail =~ ^O{2,3}$ ]]; then ok; printf '%s' "$tail" >>"$EXPECTED"
else bad "repeats: [$(printf '%s' "${tail:0:40}" | od -c | head -2 | tr '\n' ' ')]"; cp "$WORK/now.txt" "$EXPECTED"; fi

# Notepad saves; the file holds exactly the expected bytes.
LAYOUT=save
focus_notepad
xdotool key ctrl+s
wait_for 50 cmp -s "$FILE" "$EXPECTED"
if cmp -s "$FILE" "$EXPECTED"; then ok; else bad "the saved file differs: $(cmp "$FILE" "$EXPECTED" 2>&1)"; fi
echo "[$BUILD] saved $(stat -c %s "$FILE") bytes"

echo "[$BUILD] notepad: $passed passed, $failed failed"
[ -n "$FAILED_LAYOUTS" ] && echo "[$BUILD] failing layouts:$(tr ' ' '\n' <<<"$FAILED_LAYOUTS" | sort -u | tr '\n' ' ')"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# The Linux program on XWayland under a headless sway: keys come from a
# Wayland virtual keyboard (wtype) whose keymap differs from the keymap of
# the XTEST keyboard that our keys come from. xterm (an X client, in raw
# mode, its bytes captured) holds the focus; every command of both profiles
# and the repeats must arrive exactly, and the XTEST keyboard's keymap must
# be as it was once the program has ended.
#
#   tests/e2e/clients/xwayland.sh <program> <work folder>
#
# Runs as an unprivileged user (sway refuses root); <work folder> is its
# XDG_RUNTIME_DIR, mode 0700. The program and these scripts are copies in
# that folder, readable by that user.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
BIN=$1
WORK=$2
. "$here/lib.sh"
trap 'stop_all' EXIT
trap 'exit 1' TERM INT
export XDG_RUNTIME_DIR="$WORK" DBUS_SESSION_BUS_ADDRESS=disabled:
CR=$'\r'
CTRL_Q=$'\x11'
LAYOUT=us   # the XTEST keyboard's

cat >"$WORK/sway.config" <<'CONF'
xwayland enable
output HEADLESS-1 resolution 1024x768
for_window [shell="xwayland"] floating enable
exec sh -c 'echo "$DISPLAY" > "$XDG_RUNTIME_DIR/display"'
CONF
rm -f "$WORK/display"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
PIDS+=($!)
wait_for 100 "[ -s '$WORK/display' ] && ls '$WORK'/wayland-* && ls '$WORK'/sway-ipc.*.sock" ||
  { fail "sway did not start: $(tail -5 "$WORK/sway.log")"; exit 1; }
DISPLAY=$(cat "$WORK/display")
WAYLAND_DISPLAY=$(basename "$(ls "$WORK"/wayland-? | head -1)")
SWAYSOCK=$(ls "$WORK"/sway-ipc.*.sock | head -1)
export DISPLAY WAYLAND_DISPLAY SWAYSOCK
log "sway on $WAYLAND_DISPLAY, XWayland on $DISPLAY"

CAP="$WORK/capture.bin"
: >"$CAP"
xterm -geometry 60x10+420+400 -T capture -e sh -c "stty raw -echo -ixon; : >'$WORK/ready'; exec cat >>'$CAP'" >"$WORK/xterm.log" 2>&1 &
PIDS+=($!)
wait_for 150 "[ -e '$WORK/ready' ]" || { fail "xterm did not start: $(cat "$WORK/xterm.log")"; exit 1; }
XTEST_ID=$(xinput list --id-only "Virtual core XTEST keyboard" 2>/dev/null)
xkbcomp -xkb -i "$XTEST_ID" "$DISPLAY" "$WORK/xtest-before.xkb" 2>/dev/null

start_app "$WORK" "$BIN"
main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0" 150)
[ -n "$main" ] || { fail "no main window: $(cat "$WORK/app.log")"; exit 1; }
if grep -q "only keys pressed in X11 (XWayland) windows" "$WORK/app.log"; then ok; else fail "no word about Wayland on stderr"; fi
click "$main" 76 96
MACRO=$(wait_window "Macro Usuarios / GM")
[ -n "$MACRO" ] || { fail "no macro window"; exit 1; }

# The title of the window sway has focused.
focused_title() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def focused(n):
    if n.get("focused"):
        return n.get("name") or ""
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        r = focused(c)
        if r is not None:
            return r
print(focused(json.load(sys.stdin)) or "")'
}
# sway_focus <title pattern>: sway focuses the window and then reports it
# focused (3 s at most): the keys of the Wayland keyboard go where it says.
sway_focus() {
  swaymsg "[title=\"$1\"] focus" >/dev/null
  wait_for 30 "focused_title | grep -Eq '$1'" || fail "sway did not focus '$1' (it focuses '$(focused_title)')"
}
focus_xterm() { sway_focus '^capture$'; }
profile() {
  sway_focus '^Macro Usuarios / GM$'
  if [ "$1" = usuarios ]; then click "$MACRO" 48 16; expect_state frmMacro.Status.text "Usuarios" 100
  else click "$MACRO" 48 48; expect_state frmMacro.Status.text "Game Master" 100; fi
  focus_xterm
}
# A press on the Wayland keyboard. Each wtype brings a keymap of its own;
# a modifier tapped first lets XWayland take it before the function key.
press() {
  local k
  for k in "$@"; do
    timeout 10 wtype -M shift -m shift -s 250 -P "$k" -s 400 -p "$k"
  done
  sleep 0.1   # a gap between presses, as a hand leaves one
}
OFFSET=0
expect() {
  if python3 "$here/capture.py" "$CAP" "$OFFSET" "$2" ${3:-} >"$WORK/check.out"; then ok
  else fail "$1: $(cat "$WORK/check.out")"; fi
  OFFSET=$(stat -c %s "$CAP")
}

profile usuarios
press F1 F2 F3 F4 F7 F8 F12
expect "Usuarios" "${CR}/Boveda${CR}${CR}/Online${CR}${CR}/Resucitar${CR}${CR}/Curar${CR}${CR}/OnlineGm${CR}${CR}/Meditar${CR}${CR}/Comerciar${CR}${CR}/Salir${CR}"
# The repeats (a tick may fall between the two switches).
press F9 F6
sleep 2.5   # the repeats' own time: on for 2.5 s
press F9 F6
expect "repeats" "${CTRL_Q}?(${CTRL_Q}O){2,4}O?" regex
profile gm
press F1 F2 F3 F4 F6 F7 F8 F12
expect "Game Master" "${CR}/Show sos${CR}${CR}/Online${CR}${CR}/Telep yo 1 50 50${CR}${CR}/Curar${CR}${CR}/Teleploc${CR}${CR}/Mata${CR}${CR}/Meditar${CR}${CR}/Comerciar${CR}${CR}/Salir${CR}"

swaymsg "[title=\"^Macro Usuarios / GM\$\"] kill" >/dev/null
main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
swaymsg "[title=\"^ > Gm Tolvane < \"] kill" >/dev/null
if wait_for 50 "! kill -0 $APP_PID"; then ok; else fail "the program did not end"; fi
xkbcomp -xkb -i "$XTEST_ID" "$DISPLAY" "$WORK/xtest-after.xkb" 2>/dev/null
if cmp -s "$WORK/xtest-before.xkb" "$WORK/xtest-after.xkb"; then ok
else fail "XTEST keymap changed: $(diff "$WORK/xtest-before.xkb" "$WORK/xtest-after.xkb" | head -6 | tr '\n' ' ')"; fi

log "$CHECKS checks passed, $FAILS failed"
[ "$FAILS" -eq 0 ]

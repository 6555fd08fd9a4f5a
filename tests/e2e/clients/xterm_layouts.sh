#!/usr/bin/env bash
# A real client under many keyboard layouts: the Linux program types every
# command of both profiles, and the two repeats, into xterm in raw mode, whose
# bytes are captured as they arrive. Each layout also with Caps Lock on and
# with Shift held during the function key; one switches layout between two
# presses. The keymap (core keyboard and the XTEST keyboard our keys come
# from) must be the same before and after typing, and after the program
# ends; Caps Lock, the group and held keys must be given back.
#
#   tests/e2e/clients/xterm_layouts.sh <build dir> [layout...]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
BUILD="$(cd "${1:-build}" && pwd)"
shift || true
BIN="$BUILD/e2e/gm-tolvane-e2e"
. "$here/../linux/lib.sh"
. "$here/../focus.sh"
. "$here/../commands.sh"
[ -x "$BIN" ] || { echo "clients: missing $BIN (build the target gm-tolvane-e2e)"; exit 1; }
LAYOUTS=("$@")
[ ${#LAYOUTS[@]} -gt 0 ] || LAYOUTS=(us es latam fr de ru us,ru:1)

WORK="$(mktemp -d /tmp/gt-clients.XXXXXX)"
trap 'stop_all; rm -rf "$WORK"' EXIT
trap 'exit 1' TERM INT
export DBUS_SESSION_BUS_ADDRESS=disabled:
XKBSTATE="python3 $here/xkbstate.py"
CTRL_Q=$'\x11'

start_x "$WORK" || exit 1
XTEST_ID=$(xinput list --id-only "Virtual core XTEST keyboard")
keymaps() { xkbcomp -xkb "$DISPLAY" - 2>/dev/null; echo "--- XTEST"; xkbcomp -xkb -i "$XTEST_ID" "$DISPLAY" - 2>/dev/null; }
same_keymaps() { # <saved file> <what>
  # The spare keycodes are given back two seconds after the last command.
  local i
  for i in $(seq 40); do keymaps >"$WORK/now.xkb"; cmp -s "$1" "$WORK/now.xkb" && break; sleep 0.1; done
  if cmp -s "$1" "$WORK/now.xkb"; then ok; else fail "$2: keymap changed: $(diff "$1" "$WORK/now.xkb" | head -8 | tr '\n' ' ')"; fi
}
expect_xkb_state() { # <state line> <what>
  local got; got=$($XKBSTATE state)
  if [ "$got" = "$1" ]; then ok; else fail "$2: keyboard state '$got', expected '$1'"; fi
}

# set_layout <layouts[:group]>
set_layout() {
  LAYOUT=$1
  keyboard_layout -layout "${1%%:*}"
  case $1 in *:*) $XKBSTATE group "${1##*:}" ;; esac
}

# The capture: xterm in raw mode, every byte kept.
CAP="$WORK/capture.bin"
: >"$CAP"
xterm -geometry 80x20+320+40 -T capture -e sh -c "stty raw -echo -ixon; : >'$WORK/ready'; exec cat >>'$CAP'" \
  >"$WORK/xterm.log" 2>&1 &
PIDS+=($!)
wait_for 100 "[ -e '$WORK/ready' ]" || { fail "xterm did not start"; exit 1; }
XT=$(wait_window capture)
OFFSET=0
# The xterm holds the X input focus before any key is pressed.
focus_xterm() { give_focus "$XT" || fail "xterm could not be given the focus"; }

keymaps >"$WORK/before-start.xkb"
start_app "$WORK" "$BIN"
main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
[ -n "$main" ] || { fail "no main window"; exit 1; }
click "$main" 76 96
MACRO=$(wait_window "Macro Usuarios / GM")
[ -n "$MACRO" ] || { fail "no macro window"; exit 1; }
# The macro window closed (its bindings go back two seconds later) and
# opened again from the main window.
close_macro() {
  close_window "$MACRO"
  wait_for 50 "[ -z \"\$(window 'Macro Usuarios / GM')\" ]" || fail "the macro window did not close"
}
open_macro() {
  main=$(wait_window "$MAIN_TITLE")
  click "$main" 76 96
  MACRO=$(wait_window "Macro Usuarios / GM")
  [ -n "$MACRO" ] || { fail "no macro window again"; exit 1; }
}
profile() { # usuarios | gm
  if [ "$1" = usuarios ]; then click "$MACRO" 48 16; expect_state frmMacro.Status.text "Usuarios" 100
  else click "$MACRO" 48 48; expect_state frmMacro.Status.text "Game Master" 100; fi
  focus_xterm
}

# presses <mode> <key>...: presses of function keys, one after the other,
# each as long as a person's; in mode "shift" Shift is held around each key
# and let go only after the command has been typed. One xdotool for all.
presses() {
  local mode=$1 k args=()
  shift
  for k in "$@"; do
    if [ "$mode" = shift ]; then args+=(keydown shift keydown "$k" sleep 0.3 keyup "$k" sleep 0.15 keyup shift sleep 0.05)
    else args+=(keydown "$k" sleep 0.3 keyup "$k" sleep 0.1); fi
  done
  timeout 120 xdotool "${args[@]}"
}
press() { presses "$@"; }

# expect <what> <bytes> [regex]: the capture since the last check.
expect() {
  if python3 "$here/capture.py" "$CAP" "$OFFSET" "$2" ${3:-} >"$WORK/check.out"; then ok
  else fail "$LAYOUT $1: $(cat "$WORK/check.out")"; fi
  OFFSET=$(stat -c %s "$CAP")
}


# every_command <mode> <times>: each command of both profiles, <times> in a row.
every_command() {
  profile_commands usuarios Usuarios USER "$@"
  profile_commands gm "Game Master" GM "$@"
}
# profile_commands <profile> <its name> <its table in commands.sh> <mode> <times>
profile_commands() {
  local -n keys_of=$3_KEYS text_of=$3_TEXT
  local mode=$4 times=$5 i n want="" keys=()
  profile "$1"
  for i in "${!keys_of[@]}"; do
    for ((n = 0; n < times; n++)); do keys+=("${keys_of[i]}"); want+="${text_of[i]}"; done
  done
  presses "$mode" "${keys[@]}"
  expect "$2 ($mode)" "$want"
}

for L in "${LAYOUTS[@]}"; do
  log "--- layout $L"
  set_layout "$L"
  keymaps >"$WORK/layout.xkb"
  state0=$($XKBSTATE state)
  every_command plain 2
  expect_xkb_state "$state0" "after the commands"

  $XKBSTATE caps on
  state1=$($XKBSTATE state)
  every_command caps 1
  # The repeats: code 17 (Control+Q) and "O", once a second, Caps Lock on.
  # A tick may fall between the two switches, at either end.
  profile usuarios
  both() { xdotool keydown F9 keydown F6 sleep 0.2 keyup F9 keyup F6; }
  both; sleep 2.2; both
  expect "repeats (caps)" "${CTRL_Q}?(${CTRL_Q}O){2,4}O?" regex
  expect_xkb_state "$state1" "Caps Lock after the commands"
  $XKBSTATE caps off

  every_command shift 1
  expect_xkb_state "$state0" "after the commands with Shift held"
  # Bindings stay while the macro window is open, and go once it closes.
  close_macro
  same_keymaps "$WORK/layout.xkb" "$L"
  open_macro
done

# The group or Caps Lock changed right before a press, with no pause between
# the two: the command follows the state the key found.
log "--- group and Caps Lock changed right before a press"
profile usuarios
set_layout us,ru
$XKBSTATE group 1; press plain F1; $XKBSTATE group 0; press plain F2
$XKBSTATE group 1; press plain F8; $XKBSTATE caps on; press plain F1
$XKBSTATE caps off; $XKBSTATE group 0; press plain F2
expect "state right before" "${USER_TEXT[0]}${USER_TEXT[1]}${USER_TEXT[5]}${USER_TEXT[0]}${USER_TEXT[1]}"
expect_xkb_state "group=0 locked=0x0 base=0x0" "after the state changes"

# The layout changed between two presses, while characters of the first are
# still bound.
log "--- layout switched between presses"
profile usuarios
set_layout ru; press plain F3; set_layout fr; press plain F3
set_layout us,ru:1; press plain F1
set_layout ru; keymaps >"$WORK/layout.xkb"; press plain F12
expect "switched" "${USER_TEXT[2]}${USER_TEXT[2]}${USER_TEXT[0]}${USER_TEXT[6]}"

# The program ends right after typing: the keymap is as it was before.
# Alt+F4 as a person presses it, Alt held a while: the desktop's shortcut,
# which types nothing.
alt_f4() { give_focus "$1"; xdotool keydown alt sleep 0.3 key F4 sleep 0.5 keyup alt; }
press plain F1
alt_f4 "$MACRO"
main=$(wait_window " > Gm Tolvane < ~ .* ~ By Marnoc V 2.0")
alt_f4 "$main"
# At the end the program first types what still waits for a keycode and
# lets clients read the last bindings (two seconds each time): under ru,
# with F1 and F4 just typed, that can take four seconds.
if wait_for 100 "! kill -0 $APP_PID"; then ok; else fail "the program did not end"; fi
same_keymaps "$WORK/layout.xkb" "after the program ended"
keyboard_layout us
same_keymaps "$WORK/before-start.xkb" "us again after the program ended"
expect_xkb_state "group=0 locked=0x0 base=0x0" "after the program ended"

log "$CHECKS checks passed, $FAILS failed"
[ "$FAILS" -eq 0 ]

#!/usr/bin/env bash
# Whole commands in real play, into xterm in raw mode (every byte captured):
#  - a key the player holds (through the XTEST keyboard) while a function
#    key types a command that has its letter, under us and es: the command
#    comes whole and the held key is still down afterwards;
#  - a game that is busy: xterm stopped (SIGSTOP) right before F1 and let go
#    on 3 s and 10 s later, under ru and gr (whose letters go on spare
#    keycodes): the command comes whole; the keymap is as before once the
#    macro window closes, and after the program ends;
#  - desktop shortcuts: Ctrl+F1, Alt+F2 and Super+F7 type nothing, Shift+F2
#    types its command;
#  - two SIGTERMs 0.2 s apart right after a command under ru: the program
#    ends at once with the first one's status, the keymap as before.
#
#   tests/e2e/clients/real_play.sh <build dir>
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
BUILD="$(cd "${1:-build}" && pwd)"
BIN="$BUILD/e2e/gm-tolvane-e2e"
. "$here/../linux/lib.sh"
. "$here/../focus.sh"
. "$here/../commands.sh"
[ -x "$BIN" ] || { echo "real play: missing $BIN (build the target gm-tolvane-e2e)"; exit 1; }

WORK="$(mktemp -d /tmp/gt-play.XXXXXX)"
XT_PID=""
trap '[ -n "$XT_PID" ] && kill -CONT "$XT_PID" 2>/dev/null; stop_all; rm -rf "$WORK"' EXIT
trap 'exit 1' TERM INT
export DBUS_SESSION_BUS_ADDRESS=disabled:

start_x "$WORK" || exit 1
# No auto-repeat of the held key, so that what the terminal gets is exact.
xset r off
XTEST_ID=$(xinput list --id-only "Virtual core XTEST keyboard")
keymaps() { xkbcomp -xkb "$DISPLAY" - 2>/dev/null; echo "--- XTEST"; xkbcomp -xkb -i "$XTEST_ID" "$DISPLAY" - 2>/dev/null; }
same_keymaps() { # <saved file> <what>: bindings go back two seconds after their last use
  local i
  for i in $(seq 50); do keymaps >"$WORK/now.xkb"; cmp -s "$1" "$WORK/now.xkb" && break; sleep 0.1; done
  if cmp -s "$1" "$WORK/now.xkb"; then ok; else fail "$2: keymap changed: $(diff "$1" "$WORK/now.xkb" | head -8 | tr '\n' ' ')"; fi
}

CAP="$WORK/capture.bin"
: >"$CAP"
xterm -geometry 80x20+320+40 -T capture -e sh -c "stty raw -echo -ixon; : >'$WORK/ready'; exec cat >>'$CAP'" \
  >"$WORK/xterm.log" 2>&1 &
XT_PID=$!
PIDS+=($XT_PID)
wait_for 100 "[ -e '$WORK/ready' ]" || { fail "xterm did not start"; exit 1; }
XT=$(wait_window capture)
OFFSET=0
LAYOUT=us
focus_xterm() { give_focus "$XT" || fail "xterm could not be given the focus"; }
expect() { # <what> <bytes>: the capture since the last check
  if python3 "$here/capture.py" "$CAP" "$OFFSET" "$2" >"$WORK/check.out"; then ok
  else fail "$LAYOUT $1: $(cat "$WORK/check.out")"; fi
  OFFSET=$(stat -c %s "$CAP")
}

MACRO=""
open_macro() {
  local main
  main=$(wait_window "$MAIN_TITLE")
  [ -n "$main" ] || { fail "no main window"; return 1; }
  click "$main" 76 96
  MACRO=$(wait_window "Macro Usuarios / GM")
  [ -n "$MACRO" ] || { fail "no macro window"; return 1; }
  expect_state frmMacro.Status.text "Usuarios" 100
  focus_xterm
}
# close_until_gone <window> <title>: the close box's way, again while a busy
# window manager let a try go by.
close_until_gone() {
  local try
  for try in 1 2 3; do
    close_window "$1"
    wait_for 30 "[ -z \"\$(window '$2')\" ]" && return 0
  done
  fail "the window '$2' did not close"
  return 1
}
close_macro() {
  close_until_gone "$MACRO" "Macro Usuarios / GM"
  wait_window "$MAIN_TITLE" >/dev/null
}
start_program() {
  start_app "$WORK" "$BIN"
  open_macro
}
keycode_of() { xmodmap -pke | awk -v s="$1" '$4 == s {print $2; exit}'; }
xtest_down() { xinput query-state "$XTEST_ID" | grep -q "key\[$1\]=down"; }

start_program || exit 1

# A held key: its letter comes through another keycode, and it stays down.
for LAYOUT in us es; do
  log "--- held keys, $LAYOUT"
  keyboard_layout "$LAYOUT"
  keymaps >"$WORK/layout.xkb"
  focus_xterm
  for held in d:F1:0 o:F1:0 e:F1:0 u:F3:2; do
    IFS=: read -r letter key i <<<"$held"
    kc=$(keycode_of "$letter")
    python3 "$here/xkbstate.py" key "$kc" down
    timeout 20 xdotool sleep 0.2 keydown "$key" sleep 0.3 keyup "$key" sleep 0.3
    expect "holding $letter, $key" "$letter${USER_TEXT[i]}"
    if xtest_down "$kc"; then ok; else fail "$LAYOUT: $letter (keycode $kc) no longer down after $key"; fi
    python3 "$here/xkbstate.py" key "$kc" up
    wait_for 20 "! xtest_down $kc" || fail "$LAYOUT: $letter still down after its release"
  done
  close_macro
  same_keymaps "$WORK/layout.xkb" "$LAYOUT held keys, macro window closed"
  open_macro
done

# Desktop shortcuts are the desktop's; Shift makes no difference.
log "--- shortcuts"
LAYOUT=us
keyboard_layout us
focus_xterm
timeout 20 xdotool keydown ctrl key F1 keyup ctrl sleep 0.2 keydown alt key F2 keyup alt sleep 0.2 \
  keydown super key F7 keyup super sleep 0.2 keydown shift key F2 keyup shift
expect "Ctrl+F1, Alt+F2, Super+F7, Shift+F2" "${USER_TEXT[1]}"

# A busy game: xterm stopped before F1, let go on seconds later.
for LAYOUT in ru gr; do
  log "--- xterm stopped, $LAYOUT"
  keyboard_layout "$LAYOUT"
  keymaps >"$WORK/layout.xkb"
  focus_xterm
  for pause in 3 10; do
    [ "$LAYOUT" = gr ] && [ "$pause" = 10 ] && continue  # once a layout for the long one
    kill -STOP "$XT_PID"
    timeout 20 xdotool keydown F1 sleep 0.2 keyup F1
    sleep "$pause"
    kill -CONT "$XT_PID"
    expect "xterm stopped for $pause s" "${USER_TEXT[0]}"
  done
  close_macro
  same_keymaps "$WORK/layout.xkb" "$LAYOUT, macro window closed"
  open_macro
done
LAYOUT=gr
log "--- gr: a 10 s stop, then the program ends"
kill -STOP "$XT_PID"
timeout 20 xdotool keydown F1 sleep 0.2 keyup F1
sleep 10
kill -CONT "$XT_PID"
expect "xterm stopped for 10 s" "${USER_TEXT[0]}"
close_macro
close_until_gone "$(window "$MAIN_TITLE")" "$MAIN_TITLE"
if wait_for 100 "! kill -0 $APP_PID"; then ok; else fail "the program did not end"; exit 1; fi
same_keymaps "$WORK/layout.xkb" "gr, after the program ended"

# Two signals right after a command: the keymap goes back all the same.
LAYOUT=ru
log "--- two SIGTERMs under ru"
keyboard_layout ru
keymaps >"$WORK/layout.xkb"
start_program || exit 1
timeout 20 xdotool keydown F1 sleep 0.1 keyup F1
wait_for 50 "[ \$(stat -c %s '$CAP') -ge $((OFFSET + ${#USER_TEXT[0]})) ]"
kill -TERM "$APP_PID"; sleep 0.2; kill -TERM "$APP_PID"   # two signals 200 ms apart, as tested
start=$(date +%s%N)
rc=0
wait_for 50 "! kill -0 $APP_PID" || fail "the program did not end after two signals"
wait "$APP_PID" 2>/dev/null || rc=$?
ms=$(( ($(date +%s%N) - start) / 1000000 ))
log "ended ${ms} ms after the second signal, status $rc"
if [ "$rc" = 143 ]; then ok; else fail "exit status $rc after two SIGTERMs, expected 143; the program said: $(tail -5 "$WORK/app.log" | tr '\n' ' ')"; fi
expect "the command before the signals" "${USER_TEXT[0]}"
keymaps >"$WORK/now.xkb"
if cmp -s "$WORK/layout.xkb" "$WORK/now.xkb"; then ok
else fail "keymap changed after two SIGTERMs: $(diff "$WORK/layout.xkb" "$WORK/now.xkb" | head -8 | tr '\n' ' ')"; fi

keyboard_layout us
xset r on
log "$CHECKS checks passed, $FAILS failed"
[ "$FAILS" -eq 0 ]

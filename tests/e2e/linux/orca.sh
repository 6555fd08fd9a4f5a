#!/usr/bin/env bash
# What a blind player hears: Debian's Orca on the test build under Xvfb and
# openbox, on the private session bus this script is run on
# (dbus-run-session), with the accessibility bus, speech-dispatcher and
# espeak-ng of its own (their sound going nowhere). Orca's speech is read
# back from its debug log; the steps are in orca_check.py. Orca's whole log
# is kept as build/e2e-shots/orca.log.
#
#   dbus-run-session -- tests/e2e/linux/orca.sh <build dir>
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
command -v orca >/dev/null && command -v speech-dispatcher >/dev/null ||
  { echo "orca: FAIL: orca or speech-dispatcher is not installed (scripts/setup.sh)"; exit 1; }
AT_EXIT='cp "$WORK/orca.log" "$SHOTS/orca.log" 2>/dev/null'
bus_script orca "${1:-build}"

start_x "$WORK" || exit 1
timeout 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
  { echo "orca: FAIL: the accessibility bus did not start"; exit 1; }

# Orca's settings, and speech-dispatcher's, in folders of this run alone.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
export XDG_CACHE_HOME="$WORK/home/.cache" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$WORK/speechd/modules"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$WORK/speechd/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
[ -f /etc/speech-dispatcher/modules/espeak-ng.conf ] && cp /etc/speech-dispatcher/modules/espeak-ng.conf "$WORK/speechd/modules/"
sock="$WORK/run/speechd.sock"
# In the foreground, so that it ends with this run (spawned by Orca it would
# outlive it).
speech-dispatcher -s -t 0 -c unix_socket -S "$sock" -C "$WORK/speechd" -L "$WORK/speechd" \
  >"$WORK/speechd.out" 2>&1 &
PIDS+=($!)
wait_for 100 "[ -S '$sock' ]" || { echo "orca: FAIL: speech-dispatcher did not start"; cat "$WORK/speechd.out"; exit 1; }
export SPEECHD_ADDRESS="unix_socket:$sock"

# The list "Abrir Personajes" opens.
printf 'Mu\xf1oz\r\nPe\xf1a\r\n' >"$WORK/quests.dat"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_app "$WORK" "$BIN"
wait_window "$MAIN_TITLE" 100 >/dev/null || { echo "orca: FAIL: no main window"; exit 1; }
# Orca once the program is on the accessibility bus (the registry started
# and the program known to it).
timeout 30 /usr/bin/python3 -c '
import sys, time, pyatspi
end = time.monotonic() + 25
while time.monotonic() < end:
    if any(a is not None and a.name == "Gm_tolvane" for a in pyatspi.Registry.getDesktop(0)):
        sys.exit(0)
    time.sleep(0.1)
sys.exit(1)' || { echo "orca: FAIL: the program is not on the accessibility bus"; exit 1; }
: >"$WORK/orca.log"
/usr/bin/python3 "$here/orca_run.py" "$WORK/orca.log" >"$WORK/orca.out" 2>&1 &
PIDS+=($!)
rc=0
timeout -k 5 100 /usr/bin/python3 "$here/orca_check.py" "$WORK/orca.log" || rc=1
[ $rc -eq 0 ] || tail -20 "$WORK/orca.out"
exit $rc

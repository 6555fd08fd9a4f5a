#!/usr/bin/env bash
# What a screen reader gets from the Linux program, through AT-SPI: the test
# build under Xvfb and openbox, on the private session bus this script is
# run on (dbus-run-session), the accessibility bus started by activation, the
# program's accessibility on as under a screen reader. The checks are in
# a11y_check.py.
#
#   dbus-run-session -- tests/e2e/linux/a11y.sh <build dir>
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
bus_script a11y "${1:-build}"

start_x "$WORK" || exit 1
# The accessibility bus first: the program looks for it when it starts (and
# only waits for it to appear otherwise).
timeout 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
  { echo "a11y: FAIL: the accessibility bus did not start"; exit 1; }
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_app "$WORK" "$BIN"
wait_window "$MAIN_TITLE" 100 >/dev/null || { echo "a11y: FAIL: no main window"; exit 1; }
rc=0
timeout -k 5 120 /usr/bin/python3 "$here/a11y_check.py" "$WORK" "$STATE" || rc=1
shot a11y-quests
exit $rc

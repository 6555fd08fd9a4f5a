#!/usr/bin/env bash
# The Linux program end to end: under Xvfb and openbox, with and without a
# notification area, a sink of ours holding the focus. Starts and stops its
# own X server. Runs without a session bus, as a bare X session has none:
# nothing it started may be left running afterwards (a bus daemon started on
# the side included). Then what a screen reader reads (AT-SPI), and what
# Orca says, each on a private session bus.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target gm-tolvane gm-tolvane-e2e x11_sink wm_settled
. tests/e2e/linux/lib.sh
tag="gt-e2e-$$-$RANDOM"
rc=0
env -u DBUS_SESSION_BUS_ADDRESS GT_RUN_TAG="$tag" timeout -k 10 900 bash tests/e2e/linux/run.sh build || rc=$?
# What a screen reader gets: on a session bus of its own, with the
# accessibility bus, everything of it gone again at the end.
env -u DBUS_SESSION_BUS_ADDRESS GT_RUN_TAG="$tag" timeout -k 10 300 dbus-run-session -- bash tests/e2e/linux/a11y.sh build || rc=$?
# What Orca itself says, keyboard only, its speech read back from its log.
env -u DBUS_SESSION_BUS_ADDRESS GT_RUN_TAG="$tag" timeout -k 10 150 dbus-run-session -- bash tests/e2e/linux/orca.sh build || rc=$?
# Which windows a real task bar (lxqt-panel's) lists, on a bus of its own too.
env -u DBUS_SESSION_BUS_ADDRESS GT_RUN_TAG="$tag" timeout -k 10 120 dbus-run-session -- bash tests/e2e/linux/taskbar.sh build || rc=$?
left=$(leftovers "$tag")
if [ -n "$left" ]; then
  echo "e2e: processes left behind:"; ps -o pid,ppid,sid,cmd -p "$(echo $left | tr ' ' ,)" || true
  kill $left 2>/dev/null || true
  rc=1
fi
exit $rc

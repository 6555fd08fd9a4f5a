#!/usr/bin/env bash
# The notification icon on real tray hosts: lxqt-panel and xfce4-panel
# (status notifier items, each on a private session bus), trayer (XEmbed)
# and none; double-click brings the main window back on each, other clicks
# do not, and nothing is left running afterwards. Then xfce4-panel started
# after the program and restarted (tray_restart.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target gm-tolvane-e2e wm_settled
bash tests/e2e/linux/tray_hosts.sh build
# xfce4-panel started after the program, then restarted: on a private bus
# and HOME, nothing of it left running.
. tests/e2e/linux/lib.sh
home=$(mktemp -d /tmp/gt-tray-restart-home.XXXXXX)
tag="gt-tray-restart-$$-$RANDOM"
rc=0
HOME=$home GT_RUN_TAG=$tag timeout -k 5 120 dbus-run-session -- bash tests/e2e/linux/tray_restart.sh build || rc=$?
left=$(leftovers "$tag")
if [ -n "$left" ]; then
  echo "tray_restart: processes left behind:"; ps -o pid,ppid,sid,cmd -p "$(echo $left | tr ' ' ,)" || true
  kill $left 2>/dev/null || true
  rc=1
fi
rm -rf "$home"
exit $rc

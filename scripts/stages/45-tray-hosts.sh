#!/usr/bin/env bash
# The notification icon on real tray hosts: lxqt-panel and xfce4-panel
# (status notifier items, each on a private session bus), trayer (XEmbed)
# and none; double-click brings the main window back on each, other clicks
# do not, and nothing is left running afterwards.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target gm-tolvane-e2e
bash tests/e2e/linux/tray_hosts.sh build

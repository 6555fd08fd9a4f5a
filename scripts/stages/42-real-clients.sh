#!/usr/bin/env bash
# Real clients under many keyboard layouts: the Linux program types every
# command into xterm under Xvfb and openbox. See tests/e2e/clients/xterm_layouts.sh;
# then real play into xterm (held keys, a stopped xterm, desktop shortcuts,
# two signals at the end): tests/e2e/clients/real_play.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target gm-tolvane-e2e wm_settled
timeout -k 10 900 bash tests/e2e/clients/xterm_layouts.sh build
timeout -k 10 300 bash tests/e2e/clients/real_play.sh build

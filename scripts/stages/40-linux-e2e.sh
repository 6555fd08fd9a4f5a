#!/usr/bin/env bash
# The Linux program end to end: under Xvfb and openbox, with and without a
# notification area, a sink of ours holding the focus. Starts and stops its
# own X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target gm-tolvane gm-tolvane-e2e x11_sink
bash tests/e2e/linux/run.sh build

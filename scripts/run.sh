#!/usr/bin/env bash
# Installs what is missing, builds the Linux program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target gm-tolvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Gm Tolvane needs a graphical session: no DISPLAY is set." >&2
  echo "Start it from a desktop terminal, or under Xvfb: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
exec build/bin/gm-tolvane "$@"

#!/usr/bin/env bash
# The layers hold: the core knows no platform (no operating-system or toolkit
# header under base, runtime, windows or the platform interfaces), no
# platform service or runtime file reaches up into a window, and no window
# but the menu reaches another (tools/check_layers.py has the table).
set -euo pipefail
cd "$(dirname "$0")/../.."
python3 tools/check_layers.py

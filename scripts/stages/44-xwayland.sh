#!/usr/bin/env bash
# The Linux program on XWayland: a headless sway (run by an unprivileged
# user, as sway refuses root), keys from a Wayland virtual keyboard, xterm
# holding the focus. See tests/e2e/clients/xwayland.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target gm-tolvane-e2e

work=$(mktemp -d /tmp/gt-wayland.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp build/e2e/gm-tolvane-e2e tests/e2e/linux/lib.sh tests/e2e/clients/xwayland.sh tests/e2e/clients/capture.py "$work/"
chmod 700 "$work"
run=(bash "$work/xwayland.sh" "$work/gm-tolvane-e2e" "$work")
if [ "$(id -u)" -eq 0 ]; then
  user=gt-wayland
  id -u "$user" >/dev/null 2>&1 || useradd --system --create-home --shell /bin/sh "$user"
  chown -R "$user" "$work"
  run=(runuser -u "$user" -- env -i HOME="$(getent passwd "$user" | cut -d: -f6)" PATH=/usr/bin:/bin
       LANG=C.UTF-8 "${run[@]}")
fi
timeout -k 10 240 "${run[@]}"

#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config libgtest-dev
  # Linux front end
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libxtst-dev libxi-dev libxkbcommon-dev fonts-liberation
  # Windows front end, cross-built and run under Wine
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools wine wine64
  # end-to-end tests: X server, window manager, notification area, tools
  xvfb xauth x11-utils x11-xkb-utils xkb-data xdotool openbox trayer imagemagick
  # real clients: xterm under Xvfb, and on XWayland under a headless sway
  xterm xinput sway xwayland wtype
  # assets and fuzzing
  python3-pil clang-14 libclang-rt-14-dev
  # benchmarks
  procps strace
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "setup: installing ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"

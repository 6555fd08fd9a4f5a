#!/usr/bin/env bash
# Installs the Debian packages that Gm Tolvane needs. Safe to run again:
# apt-get skips what is already there.
#
#   setup.sh        everything: building, running and testing (scripts/test.sh)
#   setup.sh run    only what building and running the Linux program need
#                   (scripts/run.sh)
set -euo pipefail

# Building and running the Linux program.
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libxtst-dev libxi-dev libxrandr-dev libxkbcommon-dev
  fonts-liberation
)

# Testing only.
test_packages=(
  libgtest-dev
  # Windows front end, cross-built and run under Wine
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools wine wine64
  # end-to-end tests: X server, window managers, notification area, tools
  xvfb xauth x11-utils x11-xkb-utils x11-xserver-utils xkb-data xdotool openbox xfwm4 trayer imagemagick
  # screen readers' view of the program: the accessibility bus and a client of it
  at-spi2-core python3-pyatspi
  # a real screen reader over it, its speech read back from its log (no sound device)
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # real clients: xterm under Xvfb, and on XWayland under a headless sway
  xterm xinput sway xwayland wtype
  # notification areas of real desktops, each on a session bus of its own
  lxqt-panel xfce4-panel dbus dbus-x11
  # assets and fuzzing; the sources' layout and clang-tidy
  python3-pil clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14
  # the package: its checks
  lintian appstream desktop-file-utils
  # benchmarks
  procps strace xbindkeys
)

case "${1:-all}" in
  run) packages=("${run_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: setup.sh [run|all]" >&2; exit 2 ;;
esac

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
if [ -n "${GT_QUIET:-}" ]; then
  $SUDO apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

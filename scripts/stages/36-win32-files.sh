#!/usr/bin/env bash
# The Windows file, folder and host services, cross-built (64- and 32-bit)
# and run under Wine in a prefix of their own.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
cleanup() {
  WINEPREFIX="$work/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

root=$PWD
# The check (tests/unit/notepad_fault/win32_files_check.cpp) on the services
# as the program links them, built for both; the 64-bit one runs.
for arch in x86_64 i686; do
  dir=build-win-$arch
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGT_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-$arch.cmake" >/dev/null
  cmake --build "$dir" -j"$(nproc)" --target win32_files_check
done

export WINEPREFIX="$work/prefix" WINEDEBUG=-all
mkdir -p "$work/scratch"
timeout -k 10 300 /usr/lib/wine/wine64 build-win-x86_64/e2e/win32_files_check.exe "Z:${work//\//\\}\\scratch"

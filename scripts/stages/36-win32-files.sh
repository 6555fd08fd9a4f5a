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

sources=(
  tests/unit/notepad_fault/win32_files_check.cpp
  src/platform/win32/ansi_code_page_win32.cpp
  src/platform/win32/app_folder_win32.cpp
  src/platform/win32/file_store_win32.cpp
  src/platform/win32/host_info_win32.cpp
  src/platform/win32/wide_win32.cpp
  src/windows/notepad/quests_codec.cpp
  src/windows/pcinfo/local_address.cpp
  src/base/cp1252.cpp
  src/runtime/text_buffer.cpp
)
mapfile -t defines < <(sed -n 's/^\([A-Za-z_]\)/-D\1/p' cmake/win32-defines.txt)
for cxx in x86_64-w64-mingw32-g++ i686-w64-mingw32-g++; do
  $cxx -std=c++20 -Wall -Wextra -Werror -O1 "${defines[@]}" -Isrc "${sources[@]}" -static \
    -lws2_32 -liphlpapi -o "$work/${cxx%%-*}.exe"
done

export WINEPREFIX="$work/prefix" WINEDEBUG=-all
mkdir -p "$work/scratch"
timeout -k 10 300 /usr/lib/wine/wine64 "$work/x86_64.exe" "Z:${work//\//\\}\\scratch"

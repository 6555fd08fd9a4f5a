#!/usr/bin/env bash
# clang-tidy-14, with the checks in .clang-tidy, on every source under src/:
# the Linux ones through a Linux build folder's compile commands, the Windows
# ones through a mingw-w64 cross build's, parsed with the cross compiler's
# own C++ library headers. Configures a folder that is not there yet (its
# compile commands are all clang-tidy needs). Fails on any finding.
#
#   scripts/tidy.sh [linux build folder] [windows build folder]
#
# Defaults: build and build-win-x86_64. GT_TIDY_JOBS sets how many files are
# checked at once (the number of cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux=${1:-build}
win=${2:-build-win-x86_64}
jobs=${GT_TIDY_JOBS:-$(nproc)}

[ -f "$linux/compile_commands.json" ] ||
  cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGT_TESTS=ON >/dev/null
[ -f "$win/compile_commands.json" ] ||
  cmake -S . -B "$win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" >/dev/null

# clang finds mingw-w64's C headers by the compiler's name in the compile
# commands, but not Debian's libstdc++ for it (its folder is named 12-win32,
# not a plain version): the cross compiler's own search list is passed on,
# and GCC's warning options that clang does not know are let be.
cxx=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[0]["command"].split()[0])' \
  "$win/compile_commands.json")
win_args=(-extra-arg=-Wno-unknown-warning-option)
while read -r dir; do
  case $dir in */c++*) win_args+=("-extra-arg=-isystem$dir") ;; esac
done < <("$cxx" -xc++ -E -v - </dev/null 2>&1 | sed -n '/^#include <...> search starts here:/,/^End of search list/p' | sed -n 's/^ //p')

status=0
t0=$(date +%s)
echo "tidy: Linux sources ($linux)"
run-clang-tidy-14 -p "$linux" -j "$jobs" -quiet "^$root/src/" >"$linux/clang-tidy.log" 2>&1 || status=1
grep -E '(warning|error):' "$linux/clang-tidy.log" | sort -u || true
t1=$(date +%s)
echo "tidy: Windows sources ($win)"
run-clang-tidy-14 -p "$win" -j "$jobs" -quiet "${win_args[@]}" \
  "^$root/src/(platform/win32|ui/win32|app/windows_main)" >"$win/clang-tidy.log" 2>&1 || status=1
grep -E '(warning|error):' "$win/clang-tidy.log" | sort -u || true
t2=$(date +%s)
echo "tidy: Linux $((t1 - t0)) s, Windows $((t2 - t1)) s with $jobs at once"
if [ "$status" -ne 0 ]; then
  echo "tidy: findings above (whole output in $linux/clang-tidy.log and $win/clang-tidy.log)"
fi
exit $status

#!/usr/bin/env bash
# Fault, abuse and security checks: clang-tidy on src/ (with clang's
# analyzer), the fuzz targets for a bounded time, the program killed at
# random moments while saving quests.dat, the hardening of the Linux and
# Windows programs, and no network socket in the running Linux program. Reuses build/ (stage 10) and the Windows builds (stage 50)
# when they are there.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=${GT_BUILD_DIR:-build}   # another build folder, for a run outside CI

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGT_TESTS=ON
else
  cmake -S . -B "$build" -DGT_TESTS=ON >/dev/null  # off in a folder that scripts/run.sh configured
fi
# gm-tolvane-e2e: the hardening check's control (the test hooks it must find).
cmake --build "$build" -j"$(nproc)" --target save_driver gm-tolvane gm-tolvane-e2e

echo "--- clang-tidy"
# The checks of .clang-tidy (bugprone, performance and clang's analyzer) on
# every source under src/, the Windows ones through the cross build's
# compile commands. About 80 s of 15 cores' time, 4 to 5 minutes of one.
bash scripts/tidy.sh "$build" "${GT_WIN_BUILD_PREFIX:-build-win}-x86_64"

echo "--- fuzzing"
timeout -k 10 900 bash tests/fuzz/run.sh "${GT_FUZZ_SECONDS:-60}" build-fuzz

echo "--- killed while saving"
timeout -k 10 600 bash tests/fault/kill_during_save.sh "$build"/tests/fault/save_driver 200
# Control: the same check on a naive in-place save must fail.
if timeout -k 10 300 bash tests/fault/kill_during_save.sh "$build"/tests/fault/save_driver 50 1 save-in-place >/dev/null; then
  echo "kill-during-save: the check did not catch an in-place save"
  exit 1
fi
echo "kill-during-save: an in-place save is caught, as it should be"

echo "--- hardening"
for arch in x86_64 i686; do
  dir=${GT_WIN_BUILD_PREFIX:-build-win}-$arch
  # The test build too: the check of the hooks compares the two.
  if [ ! -f "$dir/bin/GmTolvane.exe" ] || [ ! -f "$dir/e2e/GmTolvane.exe" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-$arch.cmake" >/dev/null
    cmake --build "$dir" -j"$(nproc)" --target gm-tolvane-win32 gm-tolvane-win32-e2e
  fi
done
bash scripts/check-hardening.sh "$build"/bin/gm-tolvane \
  "${GT_WIN_BUILD_PREFIX:-build-win}"-x86_64/bin/GmTolvane.exe "${GT_WIN_BUILD_PREFIX:-build-win}"-i686/bin/GmTolvane.exe

echo "--- sockets"
timeout -k 10 300 bash scripts/check-sockets.sh "$build"/bin/gm-tolvane

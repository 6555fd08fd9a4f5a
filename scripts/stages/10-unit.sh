#!/usr/bin/env bash
# Builds the program, warnings as errors, and runs the unit tests (headless,
# virtual clock).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGT_TESTS=ON -DGT_WERROR=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

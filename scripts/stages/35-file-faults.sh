#!/usr/bin/env bash
# The notepad's saves and opens against real file faults: a read-only folder,
# a read-only file and a full filesystem, made with tmpfs mounts in a private
# mount namespace (root, or a user namespace otherwise). Fails when the
# faults cannot be set up.
set -euo pipefail
cd "$(dirname "$0")/../.."
# The tests may be off in a folder that scripts/run.sh configured.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGT_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)" --target notepad_fault_tests notepad_files_tests
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
timeout -k 10 300 build/tests/unit/notepad_fault/notepad_fault_tests
timeout -k 10 300 build/tests/unit/notepad_fault/notepad_files_tests

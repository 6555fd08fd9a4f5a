#!/usr/bin/env bash
# The whole test run: installs what is missing, builds, and runs every stage
# under scripts/stages/ in order (unit tests, sanitizers, front ends,
# end-to-end tests, fault and fuzz checks). Stops at the first failing stage.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

passed=0
failed=0
for stage in scripts/stages/*.sh; do
  echo
  echo "=== ${stage##*/}"
  start=$(date +%s)
  if bash "$stage"; then
    passed=$((passed + 1))
    echo "=== ${stage##*/}: ok ($(( $(date +%s) - start )) s)"
  else
    failed=$((failed + 1))
    echo "=== ${stage##*/}: FAILED ($(( $(date +%s) - start )) s)"
    break
  fi
done
echo
echo "stages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# The sources' layout: clang-format-14 --dry-run -Werror with .clang-format
# on every file under src/ (scripts/format.sh --check). A second or two.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/format.sh --check

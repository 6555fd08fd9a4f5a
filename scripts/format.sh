#!/usr/bin/env bash
# clang-format-14 with .clang-format on every C++ source under src/.
#
#   scripts/format.sh          formats the files in place
#   scripts/format.sh --check  changes nothing; fails if a file is not
#                              formatted, and names where (stage 32)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src -name '*.cpp' -o -name '*.h' | sort)
case "${1:-}" in
  "")
    printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 clang-format-14 -i --style=file
    echo "format: ${#files[@]} files formatted"
    ;;
  --check)
    out=$(mktemp)
    trap 'rm -f "$out"' EXIT
    # One file after another: the report's lines stay whole.
    if printf '%s\0' "${files[@]}" | xargs -0 clang-format-14 --dry-run -Werror --style=file 2>"$out"; then
      echo "format: ${#files[@]} files as .clang-format lays them out"
    else
      grep -E '^[^ ].*: error:' "$out" | head -40 || true
      echo "format: $(grep -cE ': error:' "$out") places in $(grep -E ': error:' "$out" | cut -d: -f1 | sort -u | wc -l) files differ from .clang-format (the first 40 above); bash scripts/format.sh formats them"
      exit 1
    fi
    ;;
  *) echo "usage: format.sh [--check]" >&2; exit 2 ;;
esac

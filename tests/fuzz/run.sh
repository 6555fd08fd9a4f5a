#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time.
#
#   tests/fuzz/run.sh [seconds per target, default 60] [build folder]
#
# The seed corpora under tests/fuzz/corpus/ are copied to a scratch folder,
# so a run never writes into the source tree. A crash leaves its input in
# the build folder and fails the script.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"
out="${2:-build-fuzz}"
CXX="${FUZZ_CXX:-clang++-14}"
mkdir -p "$out"

flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -fno-omit-frame-pointer -Wall -Wextra -Isrc -Itests/fuzz)
build() {  # name, sources...
  local name=$1
  shift
  "$CXX" "${flags[@]}" "$@" -o "$out/$name"
}
build cp1252_fuzz tests/fuzz/cp1252_fuzz.cpp src/base/cp1252.cpp src/base/utf8.cpp
build quests_fuzz tests/fuzz/quests_fuzz.cpp src/forms/notepad/quests_codec.cpp src/base/cp1252.cpp src/base/utf8.cpp

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in cp1252 quests; do
  mkdir -p "$scratch/$target"
  cp tests/fuzz/corpus/$target/* "$scratch/$target/"
  echo "fuzz: $target for ${seconds} s"
  if ! (cd "$out" && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
         "./${target}_fuzz" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=1024 \
         -timeout=10 -print_final_stats=1 "$scratch/$target" 2>&1 | tail -n 40); then
    echo "fuzz: $target FAILED (its input is in $out)"
    exit 1
  fi
done
echo "fuzz: ok"

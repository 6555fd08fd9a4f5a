#!/usr/bin/env bash
# Checks that the programs are built hardened.
#
#   scripts/check-hardening.sh [linux-binary] [windows-exe...]
#
# Linux (default build/bin/gm-tolvane): position-independent executable,
# full RELRO (a GNU_RELRO segment and BIND_NOW), stack protector (calls to
# __stack_chk_fail) and FORTIFY (calls to the checked *_chk functions); no
# end-to-end test hooks, which the test build beside it (../e2e/gm-tolvane-e2e,
# or GT_LINUX_E2E) must have.
# Windows (each .exe given, or build-win-x86_64/bin/GmTolvane.exe and
# build-win-i686/bin/GmTolvane.exe when they exist): ASLR (dynamic base), DEP
# (NX compatible) and, for 64-bit programs, high-entropy addresses.
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:-build/bin/gm-tolvane}
shift || true
exes=("$@")
if [ ${#exes[@]} -eq 0 ]; then
  for e in build-win-x86_64/bin/GmTolvane.exe build-win-i686/bin/GmTolvane.exe; do
    [ -f "$e" ] && exes+=("$e")
  done
fi

failed=0
ok() { echo "  ok    $1"; }
bad() { echo "  FAIL  $1"; failed=1; }

echo "hardening: $linux"
[ -f "$linux" ] || { echo "hardening: $linux is missing (build it first)"; exit 1; }
header=$(readelf -hW "$linux")
dynamic=$(readelf -dW "$linux")
segments=$(readelf -lW "$linux")
imports=$(readelf --dyn-syms -W "$linux" | awk '$7 == "UND" {print $8}')

if grep -qE 'Type:\s+DYN' <<<"$header" && grep -q '(FLAGS_1).*PIE' <<<"$dynamic"; then
  ok "PIE (position-independent executable)"
else
  bad "PIE: the program is not a position-independent executable"
fi
if grep -q 'GNU_RELRO' <<<"$segments"; then ok "RELRO segment"; else bad "RELRO: no GNU_RELRO segment"; fi
if grep -qE '\(BIND_NOW\)|\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic"; then
  ok "BIND_NOW (full RELRO)"
else
  bad "BIND_NOW: only partial RELRO"
fi
if grep -q '^__stack_chk_fail' <<<"$imports"; then
  ok "stack protector (__stack_chk_fail)"
else
  bad "stack protector: no call to __stack_chk_fail"
fi
fortified=$(grep -E '^__[a-z_]+_chk(@|$)' <<<"$imports" | grep -v '^__stack_chk_fail' | sed 's/@.*//' | sort -u | tr '\n' ' ' || true)
if [ -n "$fortified" ]; then
  ok "FORTIFY ($fortified)"
else
  bad "FORTIFY: no checked (_chk) libc function is called"
fi
if grep -q 'GNU_STACK.*RWE' <<<"$segments"; then bad "executable stack"; else ok "non-executable stack"; fi

# The end-to-end tests' hooks (state dump, record of the windows, event
# timings) belong to the test build alone: the program carries none of their
# names, and the test build beside it (the control, so that a list of stale
# names cannot pass) carries every one.
linux_e2e=${GT_LINUX_E2E:-$(dirname "$(dirname "$linux")")/e2e/gm-tolvane-e2e}
hook_strings=(GT_E2E_STATE GT_E2E_TIMES ' loaded=' '.hscroll=' '.caretx=' 'change %.3f' unloaded)
hook_symbols=(StateDump TimedApplication 'gt::qt::e2e::')
# Every symbol, from the symbol table where there is one (else the dynamic
# symbols of a stripped program).
symbols_of() {
  local syms
  syms=$(nm -C "$1" 2>/dev/null || true)
  [ -n "$syms" ] || syms=$(nm -DC "$1" 2>/dev/null || true)
  echo "$syms"
}
hooks_in() {  # <binary>: the hook names it carries, one a line
  local text syms name
  text=$(strings -a "$1")
  syms=$(symbols_of "$1")
  for name in "${hook_strings[@]}"; do grep -qF -- "$name" <<<"$text" && echo "string '$name'"; done
  for name in "${hook_symbols[@]}"; do grep -qF -- "$name" <<<"$syms" && echo "symbol $name"; done
  return 0
}
found=$(hooks_in "$linux")
if [ -z "$found" ]; then ok "no test hooks"; else bad "test hooks in the program: $(paste -sd, - <<<"$found")"; fi
if [ ! -f "$linux_e2e" ]; then
  bad "control: $linux_e2e is missing (build gm-tolvane-e2e)"
else
  want=$(( ${#hook_strings[@]} + ${#hook_symbols[@]} ))
  have=$(hooks_in "$linux_e2e" | grep -c . || true)
  if [ "$have" -eq "$want" ]; then
    ok "control: the test build $linux_e2e carries all $want hook names"
  else
    bad "control: the test build carries $have of the $want hook names (the list is stale)"
  fi
fi

for exe in "${exes[@]}"; do
  echo "hardening: $exe"
  if [ ! -f "$exe" ]; then bad "$exe is missing"; continue; fi
  headers=$(x86_64-w64-mingw32-objdump -p "$exe")
  chars=$(grep -A12 '^DllCharacteristics' <<<"$headers" || true)
  grep -q 'DYNAMIC_BASE' <<<"$chars" && ok "ASLR (DYNAMIC_BASE)" || bad "ASLR: no DYNAMIC_BASE"
  grep -q 'NX_COMPAT' <<<"$chars" && ok "DEP (NX_COMPAT)" || bad "DEP: no NX_COMPAT"
  # Without a relocation table, a dynamic base is only a promise.
  if grep -qE '^Entry 5 0+ 0+ Base Relocation' <<<"$headers"; then
    bad "no base relocations: the loader cannot move the program"
  else
    ok "base relocations present"
  fi
  if grep -q 'file format pei-x86-64' <<<"$headers"; then
    grep -q 'HIGH_ENTROPY_VA' <<<"$chars" && ok "high-entropy addresses (HIGH_ENTROPY_VA)" \
      || bad "64-bit program without HIGH_ENTROPY_VA"
  fi
done

if [ "$failed" -ne 0 ]; then
  echo "hardening: FAILED"
  exit 1
fi
echo "hardening: ok"

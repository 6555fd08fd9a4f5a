#!/usr/bin/env bash
# Checks that the programs are built hardened.
#
#   scripts/check-hardening.sh [linux-binary] [windows-exe...]
#
# Linux (default build/bin/gm-tolvane): position-independent executable,
# full RELRO (a GNU_RELRO segment and BIND_NOW), stack protector (calls to
# __stack_chk_fail) and FORTIFY (calls to the checked *_chk functions).
# Windows (each .exe given, or build-win-x86_64/bin/GmTolvane.exe and
# build-win-i686/bin/GmTolvane.exe when they exist): ASLR (dynamic base), DEP
# (NX compatible) and, for 64-bit programs, high-entropy addresses; and none
# of the end-to-end tests' hooks (their environment variables, trace lines and
# symbols), which the test build beside it (../e2e/GmTolvane.exe) must carry,
# so that the check cannot pass by looking for the wrong names.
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

# What only the test build has: its environment variables, the words of its
# trace lines, and its code.
win_hook_strings='GMTOLVANE_[A-Z_]+|clicked %s|change %s|whole %s|text %s|icon %s|input %s|ended with the session|polled every millisecond'
win_hook_symbols='gt::win32::e2e::[A-Za-z_:]+|SlowClock|RefusingInjector'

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
    nm=x86_64-w64-mingw32-nm
  else
    nm=i686-w64-mingw32-nm
  fi

  test_build=$(dirname "$(dirname "$exe")")/e2e/GmTolvane.exe
  if [ ! -f "$test_build" ]; then
    bad "test hooks: the test build $test_build is missing (build gm-tolvane-win32-e2e)"
    continue
  fi
  for which in program test; do
    file=$exe
    [ $which = test ] && file=$test_build
    # Narrow and UTF-16 strings; the symbols where the file still has them.
    text=$( (strings -a "$file"; strings -a -el "$file") | grep -oE "$win_hook_strings" | sort -u | paste -sd' ' || true)
    symbols=$("$nm" -C "$file" 2>/dev/null | grep -oE "$win_hook_symbols" | sort -u | paste -sd' ' || true)
    has_symbols=$("$nm" "$file" 2>/dev/null | wc -l)
    [ "$has_symbols" -gt 0 ] || has_symbols=
    if [ $which = program ]; then
      [ -z "$text" ] && ok "no test hooks in its strings" || bad "test hooks in the program's strings: $text"
      if [ -n "$symbols" ]; then
        bad "test hook symbols in the program: $symbols"
      elif [ -n "$has_symbols" ]; then
        ok "no test hook symbols"
      else
        ok "no symbol table to look for test hooks in"
      fi
    else
      [ -n "$text" ] && ok "control: the test build carries them ($text)" \
        || bad "control: the test build has none of the hook strings looked for"
      if [ -n "$has_symbols" ] && [ -z "$symbols" ]; then
        bad "control: the test build has none of the hook symbols looked for"
      fi
    fi
  done
done

if [ "$failed" -ne 0 ]; then
  echo "hardening: FAILED"
  exit 1
fi
echo "hardening: ok"

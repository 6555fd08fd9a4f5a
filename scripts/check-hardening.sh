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

# The end-to-end tests' hooks (state dump, traces, timings, slowed clock,
# refused keys) belong to the test build alone: the program carries none of
# their names, and the test build beside it (the control, so that a list of
# stale names cannot pass) carries every one.
linux_hooks=("string GT_E2E_STATE" "string GT_E2E_TIMES" "string  loaded=" "string .hscroll="
  "string .caretx=" "string change %.3f" "string unloaded"
  "symbol StateDump" "symbol TimedApplication" "symbol gt::qt::e2e::")
win_hooks=("string GMTOLVANE_TRACE" "string GMTOLVANE_SLOWDOWN" "string GMTOLVANE_REFUSE_KEYS"
  "string clicked %s" "string change %s" "string whole %s" "string text %s" "string icon %s"
  "string input %s" "string block %u" "string ended with the session" "string polled every millisecond"
  "symbol gt::win32::e2e::" "symbol SlowClock" "symbol RefusingInjector")

# hooks_in <binary> <nm> <hook>...: the hooks it carries, one a line. Strings
# narrow and UTF-16; symbols from the symbol table, else the dynamic ones.
hooks_in() {
  local file=$1 nm=$2 text syms hook
  shift 2
  text=$(strings -a "$file"; strings -a -el "$file")
  syms=$("$nm" -C "$file" 2>/dev/null || true)
  [ -n "$syms" ] || syms=$("$nm" -DC "$file" 2>/dev/null || true)
  for hook in "$@"; do
    case $hook in
      string\ *) grep -qF -- "${hook#string }" <<<"$text" && echo "$hook" ;;
      symbol\ *) grep -qF -- "${hook#symbol }" <<<"$syms" && echo "$hook" ;;
    esac
  done
  return 0
}

# check_hooks <program> <test build> <nm> <hook>...
check_hooks() {
  local program=$1 test_build=$2 nm=$3 found have
  shift 3
  found=$(hooks_in "$program" "$nm" "$@")
  if [ -z "$found" ]; then ok "no test hooks"; else bad "test hooks in the program: $(paste -sd, - <<<"$found")"; fi
  if [ ! -f "$test_build" ]; then
    bad "control: the test build $test_build is missing"
    return
  fi
  have=$(hooks_in "$test_build" "$nm" "$@" | grep -c . || true)
  if [ "$have" -eq $# ]; then
    ok "control: the test build $test_build carries all $# hook names"
  else
    bad "control: the test build carries $have of the $# hook names (the list is stale): missing $(comm -23 <(printf '%s\n' "$@" | sort) <(hooks_in "$test_build" "$nm" "$@" | sort) | paste -sd, -)"
  fi
}

check_hooks "$linux" "${GT_LINUX_E2E:-$(dirname "$(dirname "$linux")")/e2e/gm-tolvane-e2e}" nm "${linux_hooks[@]}"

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

  check_hooks "$exe" "$(dirname "$(dirname "$exe")")/e2e/GmTolvane.exe" "$nm" "${win_hooks[@]}"
done

if [ "$failed" -ne 0 ]; then
  echo "hardening: FAILED"
  exit 1
fi
echo "hardening: ok"

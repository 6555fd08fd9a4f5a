#!/usr/bin/env bash
# Typing under many keyboard layouts with Wine: the Windows injector's layout
# table (every character of both key tables on us, es, latam, fr, de and ru),
# then Wine's own notepad as a real client of the Windows .exe and of the
# Linux program. The two builds run side by side, each on an X server and a
# Wine prefix of its own (one prefix booted, then copied); all removed at the
# end.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
t0=$(date +%s)
say() { echo "windows-layouts: $* after $(($(date +%s) - t0)) s"; }

# The Windows test build (as stage 50 makes it) and the Linux program.
# Build folders made by the earlier stages are used as they are configured.
[ -f build-win-x86_64/CMakeCache.txt ] || cmake -S . -B build-win-x86_64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" >/dev/null
cmake --build build-win-x86_64 -j"$(nproc)" --target gm-tolvane-win32-e2e
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target gm-tolvane
say "builds ready"

work=$(mktemp -d /tmp/gt-wine-layouts.XXXXXX)
pids=()
prefixes=()
cleanup() {
  set +e
  local p
  for p in "${prefixes[@]}"; do WINEPREFIX=$p timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; wait "${pids[$i]}" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# The test programs, the layout table and the probe, built while Wine boots.
(x86_64-w64-mingw32-g++ -std=c++20 -O1 -Wall -Wextra -Werror -static -DUNICODE -D_UNICODE -Isrc \
   tests/e2e/wine/layouts.cpp src/platform/win32/key_injector_win32.cpp src/base/virtual_keys.cpp \
   src/base/keystroke_plan.cpp src/base/cp1252.cpp -luser32 -o "$work/layouts.exe" &&
 x86_64-w64-mingw32-g++ -O2 -Wall -Wextra -static -DUNICODE -D_UNICODE \
   -o "$work/probe.exe" tests/e2e/wine/probe.cpp -lshell32 -luser32) &
compile=$!

# An X server with its window manager: sets DISPLAY. The notepad runs need
# the window manager to give notepad the focus.
start_x() {  # <name>
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display-$1" >/dev/null 2>&1 &
  pids+=($!)
  local display="" i
  for i in $(seq 100); do
    display=$(head -n 1 "$work/display-$1" 2>/dev/null || true)
    [ -n "$display" ] && break
    sleep 0.1
  done
  [ -n "$display" ] || { echo "windows-layouts: Xvfb did not start"; exit 1; }
  export DISPLAY=:$display
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  for i in $(seq 50); do xprop -root _OPENBOX_PID 2>/dev/null | grep -q = && break; sleep 0.1; done
  setxkbmap us
  python3 tests/e2e/clients/xkbstate.py caps off
}

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export WINE=/usr/lib/wine/wine64
start_x exe
display_exe=$DISPLAY
export WINEPREFIX=$work/prefix-exe
prefixes+=("$WINEPREFIX")
timeout 180 "$WINE" wineboot -i >/dev/null 2>&1 || true
timeout 120 /usr/lib/wine/wineserver -w || true
# The second prefix is a copy of the booted one (its server has ended).
cp -a "$work/prefix-exe" "$work/prefix-linux"
prefixes+=("$work/prefix-linux")
start_x linux
display_linux=$DISPLAY
wait "$compile" || { echo "windows-layouts: the test programs did not build"; exit 1; }
say "Wine prefixes ready"

failed=0
# Wine's notepad under every layout, one build per X server. Each run
# compares the keymap before and after it.
notepad_run() {  # <build> <program>
  export DISPLAY=$1 WINEPREFIX=$2
  xkbcomp -xkb "$DISPLAY" - >"$work/keymap-before-$3.xkb" 2>/dev/null
  local rc=0
  timeout -k 10 1500 bash tests/e2e/wine/notepad_layouts.sh "$3" "$4" "$work/probe.exe" "$work/$3" || rc=1
  setxkbmap us
  xkbcomp -xkb "$DISPLAY" - >"$work/keymap-after-$3.xkb" 2>/dev/null
  if cmp -s "$work/keymap-before-$3.xkb" "$work/keymap-after-$3.xkb"; then echo "[$3] keymap as before: ok"
  else echo "[$3] FAIL the keymap differs after the run"; rc=1; fi
  return $rc
}
export GT_NOTEPAD_LAYOUTS=${GT_NOTEPAD_LAYOUTS:-us es latam fr de ru us,ru:1}
notepad_run "$display_linux" "$work/prefix-linux" linux build/bin/gm-tolvane >"$work/linux.log" 2>&1 &
linux_run=$!
pids+=($linux_run)

# Meanwhile, on the other server: the layout table, then the .exe into notepad.
export DISPLAY=$display_exe WINEPREFIX=$work/prefix-exe
echo "layout table"
for l in us:00000409 es:0000040A latam:0000080A fr:0000040C de:00000407 ru:00000419:cyrillic; do
  IFS=: read -r xkb id kind <<<"$l"
  setxkbmap "$xkb"
  # Wine answers every layout query from the X keymap, whatever layout was
  # loaded: the X layout is set to match.
  if ! (cd "$work" && timeout 120 "$WINE" layouts.exe "$id" ${kind:-latin} | tr -d '\r' >"$work/layouts.out"); then
    grep -v '^  ok' "$work/layouts.out" || true
    echo "  FAIL layout table $xkb"
    failed=1
  else
    grep -E '^(layout .*: |  info)' "$work/layouts.out"
  fi
done
setxkbmap us
say "layout table done"
notepad_run "$display_exe" "$work/prefix-exe" exe build-win-x86_64/e2e/GmTolvane.exe || failed=1
say ".exe into notepad done"
wait "$linux_run" || failed=1
cat "$work/linux.log"
say "Linux program into notepad done"

echo "windows-layouts: $(($(date +%s) - t0)) s"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Typing under many keyboard layouts with Wine: the Windows injector's layout
# table (every character of both key tables on us, es, latam, fr, de and ru),
# then Wine's own notepad as a real client of the Windows .exe and of the
# Linux program. One X server, one Wine prefix, all removed at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
t0=$(date +%s)

# The Windows test build (as stage 50 makes it) with the test programs (the
# layout table and the probe), and the Linux program. Build folders made by
# the earlier stages are used as they are configured.
[ -f build-win-x86_64/CMakeCache.txt ] || cmake -S . -B build-win-x86_64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" >/dev/null
cmake --build build-win-x86_64 -j"$(nproc)" --target gm-tolvane-win32-e2e wine_layouts wine_probe
tools=$root/build-win-x86_64/e2e
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target gm-tolvane-e2e
echo "windows-layouts: builds ready after $(($(date +%s) - t0)) s"

work=$(mktemp -d /tmp/gt-wine-layouts.XXXXXX)
pids=()
cleanup() {
  set +e
  [ -n "${WINEPREFIX:-}" ] && timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; wait "${pids[$i]}" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

. tests/e2e/wine/lib.sh
x_session "$work" 1024x768 || exit 1
setxkbmap us
python3 tests/e2e/clients/xkbstate.py caps off

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export WINE=/usr/lib/wine/wine64
timeout 180 "$WINE" wineboot -i >/dev/null 2>&1 || true
timeout 120 /usr/lib/wine/wineserver -w || true
echo "windows-layouts: Wine prefix ready after $(($(date +%s) - t0)) s"

failed=0
echo "layout table"
for l in us:00000409 es:0000040A latam:0000080A fr:0000040C de:00000407 ru:00000419:cyrillic; do
  IFS=: read -r xkb id kind <<<"$l"
  setxkbmap "$xkb"
  # Wine answers every layout query from the X keymap, whatever layout was
  # loaded: the X layout is set to match.
  if ! (cd "$work" && timeout 120 "$WINE" "$tools/layouts.exe" "$id" ${kind:-latin} | tr -d '\r' >"$work/layouts.out"); then
    grep -v '^  ok' "$work/layouts.out" || true
    echo "  FAIL layout table $xkb"
    failed=1
  else
    grep -E '^(layout .*: |  info)' "$work/layouts.out"
  fi
done
setxkbmap us
echo "windows-layouts: layout table done after $(($(date +%s) - t0)) s"

# The real client, for each build.
xkbcomp -xkb "$DISPLAY" - >"$work/keymap-before.xkb" 2>/dev/null
# Wine's notepad under every layout, from both builds. GT_NOTEPAD_LAYOUTS
# runs a list of one's own.
layouts=${GT_NOTEPAD_LAYOUTS:-us es latam fr de ru us,ru:1}
window_manager
GT_NOTEPAD_LAYOUTS=$layouts bash tests/e2e/wine/notepad_layouts.sh exe build-win-x86_64/e2e/GmTolvane.exe "$tools/probe.exe" "$work/exe" || failed=1
echo "windows-layouts: .exe into notepad done after $(($(date +%s) - t0)) s"
setxkbmap us
window_manager
GT_NOTEPAD_LAYOUTS=$layouts bash tests/e2e/wine/notepad_layouts.sh linux build/e2e/gm-tolvane-e2e "$tools/probe.exe" "$work/linux" || failed=1
echo "windows-layouts: Linux program into notepad done after $(($(date +%s) - t0)) s"
setxkbmap us
xkbcomp -xkb "$DISPLAY" - >"$work/keymap-after.xkb" 2>/dev/null
if cmp -s "$work/keymap-before.xkb" "$work/keymap-after.xkb"; then echo "keymap as before: ok"
else echo "FAIL the keymap differs after both runs"; failed=1; fi

echo "windows-layouts: $(($(date +%s) - t0)) s"
[ "$failed" -eq 0 ]

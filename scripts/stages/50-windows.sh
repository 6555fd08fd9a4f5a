#!/usr/bin/env bash
# The Windows program: cross-builds the 64-bit and the 32-bit GmTolvane.exe
# with mingw-w64, checks that they need no DLL beyond the system's, and runs
# the end-to-end tests of the 64-bit one under Wine (own Xvfb, window
# manager, notification area and a fresh Wine prefix, all removed at the end).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

# Wine runs 32-bit programs only with wine32 installed, and only where the
# kernel runs i386 programs at all (some virtual machines do not).
wine32=no
if [ -x /usr/lib/wine/wine ] && timeout 20 /usr/lib/wine/wine --version >/dev/null 2>&1; then wine32=yes; fi

for arch in x86_64 i686; do
  dir=build-win-$arch
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGT_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-$arch.cmake" >/dev/null
  targets=gm-tolvane-win32
  # The test builds the tests drive: the 64-bit one, and the 32-bit one where
  # this Wine can run 32-bit programs.
  if [ "$arch" = x86_64 ] || [ "$wine32" = yes ]; then targets="$targets gm-tolvane-win32-e2e"; fi
  # The test programs of ours (the sink, the probe and the screen readers'
  # probe) for both, so that the 32-bit ones stay buildable; the tests run
  # the 64-bit ones.
  targets="$targets wine_sink wine_probe wine_a11y_probe"
  cmake --build "$dir" -j"$(nproc)" --target $targets
  dlls=$("$arch-w64-mingw32-objdump" -p "$dir/bin/GmTolvane.exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | paste -sd' ')
  echo "$arch: GmTolvane.exe imports $dlls"
  # oleacc.dll and oleaut32.dll (the notepad's box for screen readers) ship
  # with every Windows, as the rest do.
  for d in $dlls; do
    case $d in
      kernel32.dll|user32.dll|gdi32.dll|shell32.dll|comctl32.dll|imm32.dll|uxtheme.dll|ole32.dll|oleacc.dll|oleaut32.dll|windowscodecs.dll|winmm.dll|msvcrt.dll|ws2_32.dll|iphlpapi.dll|advapi32.dll) ;;
      *) echo "windows: $arch build needs a DLL that Windows does not have: $d"; exit 1 ;;
    esac
  done
done

work=$(mktemp -d /tmp/gt-wine.XXXXXX)
pids=()
cleanup() {
  set +e
  [ -n "${WINEPREFIX:-}" ] && /usr/lib/wine/wineserver -k 2>/dev/null
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; wait "${pids[$i]}" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# X server on a free display, window manager, notification area.
. tests/e2e/wine/lib.sh
x_session "$work" 1024x768 || exit 1
trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
pids+=($!)

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export WINE=/usr/lib/wine/wine64
timeout 120 "$WINE" wineboot -i >/dev/null 2>&1 || true
timeout 60 /usr/lib/wine/wineserver -w || true

tools=build-win-x86_64/e2e   # beside the test build of the program
out=${GT_WINE_OUT:-$root/build-win-x86_64/e2e-out}  # the screenshots stay in shots/
timeout -k 10 900 bash tests/e2e/wine/run_tests.sh build-win-x86_64/e2e/GmTolvane.exe "$tools/sink.exe" "$tools/probe.exe" "$out"
# What a screen reader gets from the notepad.
timeout -k 10 300 bash tests/e2e/wine/a11y.sh build-win-x86_64/e2e/GmTolvane.exe "$tools/probe.exe" "$tools/a11y_probe.exe" "$out"

# The notification icon at every common scaling, one Wine session each.
timeout -k 10 600 bash tests/e2e/wine/dpi.sh build-win-x86_64/e2e/GmTolvane.exe "$tools/probe.exe" "$out"
# Every caption within its control at 96, 144 and 192 dpi (about 25 s).
timeout -k 10 300 bash tests/e2e/wine/fits.sh build-win-x86_64/e2e/GmTolvane.exe "$tools/probe.exe" "$out"
if [ "$wine32" = yes ]; then
  WINE=/usr/lib/wine/wine timeout -k 10 600 bash tests/e2e/wine/dpi.sh build-win-i686/e2e/GmTolvane.exe "$tools/probe.exe" "$out/i686"
else
  echo "windows: this Wine runs no 32-bit program (no wine32, or a kernel without i386 programs): the 32-bit .exe is built and checked above, not run"
fi

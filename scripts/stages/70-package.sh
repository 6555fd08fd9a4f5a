#!/usr/bin/env bash
# The Debian package: builds it with CPack, checks it with lintian (no
# errors), the desktop entry and the AppStream description with their
# validators, installs it with apt, starts the installed program the way the
# desktop would (the entry's Exec) under Xvfb and openbox, waits for its main
# window, ends it, and removes the package and anything its install pulled
# in, leaving the machine as it was. Needs root (CI) or sudo.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=build

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

/usr/bin/python3 tools/pictures/make_pictures.py --desktop-icons --check
desktop-file-validate packaging/linux/gm-tolvane.desktop
appstreamcli validate --no-net packaging/linux/example.gmtolvane.GmTolvane.metainfo.xml

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target gm-tolvane gt_changelog
rm -f "$build"/gm-tolvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$root/$build"/gm-tolvane_*.deb)
echo "package: ${deb##*/}"
dpkg-deb -f "$deb" Depends

# lintian: errors fail the stage; warnings are shown.
lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" || true)
[ -z "$lint" ] || echo "$lint"
if grep -q '^E:' <<<"$lint"; then
  echo "package: lintian reports errors"
  exit 1
fi

work=$(mktemp -d /tmp/gt-package.XXXXXX)
pids=()
before=$work/packages-before
dpkg-query -W -f='${Package}\n' | sort >"$before"
cleanup() {
  set +e
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; wait "${pids[$i]}" 2>/dev/null; done
  if dpkg-query -W -f='${Status}' gm-tolvane 2>/dev/null | grep -q 'install ok installed'; then
    # Back as found: the package, then whatever its install brought along.
    $SUDO apt-get remove -y -qq gm-tolvane >/dev/null
    local added
    added=$(dpkg-query -W -f='${Package}\n' | sort | comm -13 "$before" -)
    [ -z "$added" ] || $SUDO apt-get remove -y -qq $added >/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if ! timeout 300 env DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$deb" \
     >"$work/apt.log" 2>&1; then
  cat "$work/apt.log"
  exit 1
fi
for f in /usr/bin/gm-tolvane /usr/share/applications/gm-tolvane.desktop \
         /usr/share/metainfo/example.gmtolvane.GmTolvane.metainfo.xml \
         /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/gm-tolvane.png; do
  [ -f "$f" ] || { echo "package: $f not installed"; exit 1; }
done

# The desktop's way in: the entry's Exec, on a display of our own.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/gm-tolvane.desktop | sed 's/ %[fFuUick]//g')
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/displayfd" >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 num <"$work/displayfd" || { echo "package: Xvfb did not start"; exit 1; }
export DISPLAY=:$num
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
# openbox names itself on the root window early; a window mapped before it
# has set its own pid there can be lost for good.
for _ in $(seq 100); do xprop -root _OPENBOX_PID 2>/dev/null | grep -q = && break; sleep 0.1; done

mkdir -p "$work/home"
(cd "$work/home" && XDG_DATA_HOME=$work/home/data DBUS_SESSION_BUS_ADDRESS=disabled: \
  exec $exec_line >"$work/app.log" 2>&1) &
app=$!
pids+=($app)
found=""
for _ in $(seq 600); do   # up to a minute on a busy machine: the splash first, then the main window
  found=$(xdotool search --onlyvisible --name '^ > Gm Tolvane < ~ .* ~ By Marnoc V 2\.0$' 2>/dev/null | head -1 || true)
  [ -n "$found" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$found" ]; then
  kill -0 "$app" 2>/dev/null && alive="still running" || alive="ended"
  echo "package: the installed program showed no main window ($alive)"
  xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null || true
  cat "$work/app.log"
  exit 1
fi
echo "package: the installed program (\"$exec_line\") shows its main window"
kill "$app"
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "package: the program did not end"; exit 1; fi
echo "package: ok"

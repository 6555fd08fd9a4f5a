#!/usr/bin/env bash
# The notification icon of the Windows program at every common scaling: for
# each system dpi (Wine reads HKCU\Control Panel\Desktop\LogPixels when its
# session starts) one Wine session checks that the main window has its
# designed size in pixels (the setting took), that a double-click on the real
# icon in the XEmbed tray brings the hidden main window back, that single
# clicks do not, and that the pointer moving over the main window is taken as
# a pointer movement, not as an icon event.
#
#   dpi.sh <GmTolvane.exe (test build)> <probe.exe> <output folder> [dpi...]
#
# Needs DISPLAY (an X server with a window manager and trayer), WINEPREFIX
# (booted) and WINE. Ends every Wine session it starts.
set -uo pipefail
EXE=$1 PROBE=$2 OUT=$3
shift 3
dpis=("$@")
[ ${#dpis[@]} -gt 0 ] || dpis=(96 120 144 168 192 216 240 288)
: "${WINE:?}" "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEDEBUG=-all

APP=$OUT/dpi
rm -rf "$APP"; mkdir -p "$APP"
cp "$EXE" "$APP/GmTolvane.exe"; cp "$PROBE" "$APP/probe.exe"
winpath() { echo "Z:${1//\//\\}"; }
MAIN=" > Gm Tolvane < ~ www.gmtolvane.example ~ By Marnoc V 2.0"
passed=0 failed=0
ok() { passed=$((passed + 1)); echo "  ok   $1"; }
bad() { failed=$((failed + 1)); echo "  FAIL $1${2:+: $2}"; }
same() { if [ "$2" = "$3" ]; then ok "$1"; else bad "$1" "expected [$2], got [$3]"; fi; }
# The icon in the tray: the red of its cross in the bottom band of the screen.
find_icon() {
    import -window root "$APP/root.png" 2>/dev/null || return 1
    convert "$APP/root.png" -crop 1024x48+0+720 +repage txt:- 2>/dev/null | awk -F'[,:() ]+' '
      NR > 1 && $3 > 180 && $4 < 70 && $5 < 70 { sx += $1; sy += $2; n++ }
      END { if (n >= 6) printf "%d %d\n", sx / n, 720 + sy / n }'
}

# set_dpi <dpi> (tests/e2e/wine/lib.sh).
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for dpi in "${dpis[@]}"; do
    echo "dpi $dpi"
    set_dpi "$dpi"
    TRACE=$APP/trace-$dpi.log; rm -f "$TRACE"
    xdotool mousemove 1000 700
    (cd "$APP" && GMTOLVANE_TRACE="$(winpath "$TRACE")" exec timeout 120 "$WINE" GmTolvane.exe >/dev/null 2>&1) &
    prog=$!
    if ! must "$dpi dpi: the main window opens" wait "$MAIN" 30000; then kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null; continue; fi
    # 4305 x 2010 twips, rounded as the renderer places it.
    want="client=$(( (4305 * dpi + 720) / 1440 ))x$(( (2010 * dpi + 720) / 1440 ))"
    answer info "$MAIN"
    same "$dpi dpi: the main window is 4305 x 2010 twips in pixels of this dpi" "$want" \
        "$(grep -o 'client=[0-9x]*' <<<"$SAID")"

    if press_button "$MAIN" "Systray" frmMain.cmdSystray; then
        if said_soon '^visible=0' info "$MAIN"; then ok "$dpi dpi: Systray hides"; else bad "$dpi dpi: Systray hides" "$(said)"; fi
    fi
    pos=""
    for i in $(seq 25); do pos=$(find_icon); [ -n "$pos" ] && break; sleep 0.2; done
    if [ -z "$pos" ]; then
        bad "$dpi dpi: the icon is in the tray"; cp "$APP/root.png" "$OUT/dpi-$dpi-noicon.png" 2>/dev/null
    else
        read -r ix iy <<<"$pos"
        xdotool mousemove "$ix" "$iy"; sleep 0.2
        # Apart by more than the double-click time, so that each is a click alone.
        xdotool click 1; sleep 0.7
        xdotool click 3; sleep 0.7
        answer info "$MAIN"
        [[ $SAID == visible=0* ]] && ok "$dpi dpi: single clicks leave it hidden" ||
            bad "$dpi dpi: single clicks leave it hidden" "$(said); $(tr -d '\r' <"$TRACE" | grep -E '^(icon|shown)' | tail -6 | paste -sd' ')"
        xdotool click --repeat 2 --delay 80 1
        if said_soon '^visible=1' info "$MAIN"; then ok "$dpi dpi: a double-click on the icon brings it back"
        else bad "$dpi dpi: a double-click on the icon brings it back" "$(said); $(tr -d '\r' <"$TRACE" | grep icon | tail -5 | paste -sd' ')"; fi
        grep -q '^icon frmMain 515' <(tr -d '\r' <"$TRACE") && ok "$dpi dpi: the icon's own message carried the double-click" ||
            bad "$dpi dpi: the icon's own message carried the double-click"
    fi
    # The pointer over the free area, from left to right across the window:
    # pointer movements, never icon events.
    before=$(grep -c '^icon' <(tr -d '\r' <"$TRACE"))
    answer info "$MAIN"
    if [[ $SAID =~ client=([0-9]+)x([0-9]+)\ origin=(-?[0-9]+),(-?[0-9]+) ]]; then
        cw=${BASH_REMATCH[1]} ox=${BASH_REMATCH[3]} oy=${BASH_REMATCH[4]}
        # First over "Comandos Game Master" (120, 120, 2055, 255 twips).
        # Moved to and fro by a pixel until the help shows (5 s at most).
        for i in $(seq 50); do
            xdotool mousemove $((ox + 1100 * dpi / 1440 + i % 2)) $((oy + 240 * dpi / 1440 + i % 2))
            [ "$(probe text "$MAIN" 0)" = "Comandos de Game Master" ] && break
            sleep 0.1
        done
        answer text "$MAIN" 0
        same "$dpi dpi: pointer over a button writes its help" "Comandos de Game Master" "$SAID"
        for x in $(seq 1 13 $((cw - 1))); do xdotool mousemove $((ox + x)) $((oy + 1)); done
        said_soon '^By Marnoc$' text "$MAIN" 0
        same "$dpi dpi: pointer over the free area writes By Marnoc" "By Marnoc" "$SAID"
        same "$dpi dpi: no pointer movement is taken for the icon" "$before" "$(grep -c '^icon' <(tr -d '\r' <"$TRACE"))"
        answer info "$MAIN"
        [[ $SAID == visible=1* ]] && ok "$dpi dpi: the window stays" || bad "$dpi dpi: the window stays" "$(said)"
    else
        bad "$dpi dpi: the main window's place is read" "$(said)"
    fi
    must "$dpi dpi: the main window closes" close "$MAIN"
    for i in $(seq 50); do kill -0 "$prog" 2>/dev/null || break; sleep 0.1; done
    kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null
done
set_dpi 96

echo
echo "wine dpi: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

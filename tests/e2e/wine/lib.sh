# Shared by the Wine scripts (source it). set_dpi needs WINE and WINEPREFIX;
# shot needs DISPLAY, the caller's info() (probe info <caption>) and SHOTS;
# x_session and window_manager add what they start to the caller's pids.
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}

# x_session <work folder> <width>x<height>: Xvfb on a free display (DISPLAY
# exported), and the window manager. -noreset: Xvfb would otherwise reset
# whenever its last client leaves (between two Wine sessions, or while
# openbox starts) and cut off a client connecting meanwhile.
x_session() {
    Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp -noreset 3>"$1/display" >/dev/null 2>&1 &
    pids+=($!)
    local display="" i
    for i in $(seq 100); do
        display=$(head -n 1 "$1/display" 2>/dev/null || true)
        [ -n "$display" ] && break
        sleep 0.1
    done
    [ -n "$display" ] || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=:$display
    window_manager
}

# window_manager: openbox, started again should it have gone. It names itself
# on the root window early, but a window mapped before it has set its pid
# there can be lost for good; so that is waited for.
window_manager() {
    if [ -z "${wm_pid:-}" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
        openbox --sm-disable >/dev/null 2>&1 &
        wm_pid=$!
        pids+=($wm_pid)
        local i
        for i in $(seq 50); do xprop -root _OPENBOX_PID 2>/dev/null | grep -q = && break; sleep 0.1; done
    fi
}

# set_dpi <dpi>: the system dpi of the next Wine session (Wine reads
# HKCU\Control Panel\Desktop\LogPixels when its session starts). The value is
# written once through reg.exe, then changed in the registry file itself
# while no Wine session runs.
set_dpi() {
    "$WINESERVER" -k 2>/dev/null; timeout 30 "$WINESERVER" -w 2>/dev/null
    local hex
    hex=$(printf '%08x' "$1")
    if ! sed -n '/^\[Control Panel\\\\Desktop\]/,/^\[/p' "$WINEPREFIX/user.reg" | grep -q '^"LogPixels"='; then
        timeout 60 "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
        "$WINESERVER" -k 2>/dev/null; timeout 30 "$WINESERVER" -w 2>/dev/null
    fi
    sed -i '/^\[Control Panel\\\\Desktop\]/,/^\[/ s/^"LogPixels"=dword:.*/"LogPixels"=dword:'"$hex"'/' "$WINEPREFIX/user.reg"
}

# shot <name> <caption>: a screenshot of one window, frame included, once it
# is drawn, to
# $SHOTS/<name>.png; its client area alone goes to $SHOTS/.client.png for the
# pixel checks that follow (CW x CH pixels). The whole screen when the window
# is not found.
shot() {
    local name=$1 caption=$2 line x y ox oy cw ch b sig last="" i
    # Taken again until two takes in a row have the same pixels (the window
    # drawn), ten at the most.
    for i in $(seq 10); do
        import -window root "$SHOTS/.root.png" 2>/dev/null || return 0
        sig=$(identify -format '%#' "$SHOTS/.root.png" 2>/dev/null)
        [ -n "$sig" ] && [ "$sig" = "$last" ] && break
        last=$sig
    done
    line=$(info "$caption")
    if [[ $line =~ client=([0-9]+)x([0-9]+)\ origin=(-?[0-9]+),(-?[0-9]+)\ outer=(-?[0-9]+),(-?[0-9]+) ]]; then
        cw=${BASH_REMATCH[1]} ch=${BASH_REMATCH[2]} ox=${BASH_REMATCH[3]} oy=${BASH_REMATCH[4]}
        x=${BASH_REMATCH[5]} y=${BASH_REMATCH[6]}
        b=$((ox - x))
        convert "$SHOTS/.root.png" -crop "$((cw + 2 * b))x$((oy - y + ch + b))+$x+$y" +repage \
            "$SHOTS/$name.png"
        convert "$SHOTS/.root.png" -crop "${cw}x${ch}+$ox+$oy" +repage "$SHOTS/.client.png"
        CW=$cw CH=$ch
    else
        cp "$SHOTS/.root.png" "$SHOTS/$name.png"
    fi
    rm -f "$SHOTS/.root.png"
}

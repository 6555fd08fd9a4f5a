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

# The probe, looked at. These need WINE, bad() and, for the program's side,
# TRACE (the program's GMTOLVANE_TRACE file).
#
# probe <probe command...>: one call of the probe (PROBE_EXE, probe.exe by
# default, run in PROBE_DIR, by default the program's folder APP), its output
# with CR dropped, 30 s at most; its own messages go to PROBE_ERR.
probe() {
    (cd "${PROBE_DIR:-$APP}" && timeout 30 "$WINE" "${PROBE_EXE:-probe.exe}" "$@" 2>>"${PROBE_ERR:-/dev/null}" |
        tr -d '\r')
}
# ask <probe command...>: one probe call; true when it succeeded. What it
# answered is kept in SAID and its exit status in SAID_RC (1: the probe's own
# failure, such as "timeout" or "no such control"; 124: killed by the
# caller's timeout), for said(). A probe that never began its work (it says
# "probe: running" first) did nothing: Wine failed to start it, and it is
# started again, at most three times, each told in the log.
ask() {
    local try err
    ASKED="$*"
    err=$(mktemp "${TMPDIR:-/tmp}/gt-probe.XXXXXX")
    for try in 1 2 3; do
        : >"$err"
        SAID=$(PROBE_ERR=$err probe "$@")
        SAID_RC=$?
        { [ "$SAID_RC" -eq 0 ] || grep -q '^probe: running' "$err"; } && break
        echo "  (probe $ASKED did not start: status $SAID_RC, [$(tr -d '\r' <"$err" | head -c 300 | paste -sd' ')])"
    done
    rm -f "$err"
    [ "$SAID_RC" -eq 0 ]
}
# trace_tail: the trace's last lines on one line.
trace_tail() { [ -n "${TRACE:-}" ] && tr -d '\r' <"$TRACE" 2>/dev/null | tail -n "${1:-4}" | paste -sd'|'; }
# said: the last probe call and its answer, and the trace's last lines, for
# a failure's message.
said() { printf 'probe %s answered [%s], status %s; trace: %s' "$ASKED" "$SAID" "$SAID_RC" "$(trace_tail)"; }
# must <description> <probe command...>: ask, and a failure told as the
# check <description> when the probe did not succeed.
must() { local d=$1; shift; ask "$@" || { bad "$d" "$(said)"; return 1; }; }
# answer <probe command...>: asks until the probe says something (5 s at
# most): a probe started on a busy machine can come back empty, which is no
# answer ("no such window" is one). Its status is the last call's; the last
# answer is in SAID.
answer() {
    local i
    for i in $(seq 25); do ask "$@" && [ -n "$SAID" ] && return 0; [ -n "$SAID" ] && return 1; sleep 0.2; done
    return 1
}
# said_soon <pattern> <probe command...>: true once the probe's answer
# matches the extended regular expression (5 s at most); SAID keeps the last
# answer for said().
said_soon() {
    local re=$1 i
    shift
    for i in $(seq 25); do ask "$@" && [[ $SAID =~ $re ]] && return 0; sleep 0.2; done
    return 1
}
# press_button <caption> <button> <form.control>: the button's click posted,
# then waited for until the trace says the program has handled it (10 s at
# most, as long as a window is waited for to open). The trace's line comes
# once the click's handler has returned.
handled() { tr -d '\r' <"$TRACE" 2>/dev/null | grep -c "^clicked $1 "; }
press_button() {
    local n i
    n=$(handled "$3")
    must "$2 is clicked" click "$1" "$2" || return 1
    for i in $(seq 100); do [ "$(handled "$3")" -gt "$n" ] && return 0; sleep 0.1; done
    bad "$2 is handled" "no \"clicked $3\" in the trace in 10 s after $(said)"
    return 1
}

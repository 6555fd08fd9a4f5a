#!/usr/bin/env bash
# The notepad on lists no editor would write, in the real Linux window (the
# test build, for its event timing), under a private Xvfb: "Abrir
# Personajes", then the view moved through the whole text (Ctrl+End, Home,
# End, PageUp, a key typed). Prints the time to open and the longest the
# event loop was held up by any one event from the click on, which is what
# the hotkeys and the stopwatch would wait at most.
#
#   bench/notepad_damaged.sh [wine] [case ...]
#
# Cases: nul16k (16 KB of NUL bytes), nul100m (100 MB of them, one line),
# line10m and line100m (one line of letters of that size, no line break).
# GT_BENCH_DEBUG=1 also lists every event over 5 ms (time, type, ms).
#
# `wine` runs the same with the Windows test build under Wine
# (build-win-x86_64/e2e/GmTolvane.exe, or GT_WINE_EXE): the open from the
# click to the whole text in the box, and the longest the message loop was
# held up by one message or one run of the timers, from the trace's block
# lines.
source "$(dirname "$0")/common.sh"
front=linux
[ "${1:-}" = wine ] && { front=wine; shift; }
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(nul16k nul100m line10m line100m)

# make_file <path> <case>: prints the size of the text as UTF-8.
make_file() {
  $PY - "$1" "$2" <<'PY'
import sys
path, case = sys.argv[1], sys.argv[2]
size = {'nul16k': 16 << 10, 'nul100m': 100 << 20, 'line10m': 10 << 20, 'line100m': 100 << 20}[case]
with open(path, 'wb') as f:
    if case.startswith('nul'):
        f.truncate(size)
    else:
        f.write((b'Participante' * (size // 12 + 1))[:size])
print(size)
PY
}

if [ "$front" = wine ]; then
  exe=$(wine_exe "${GT_WINE_EXE:-}")
  wine_session_start
  for c in "${cases[@]}"; do
    dir="$X_WORK/w$c"
    mkdir -p "$dir"
    want=$(make_file "$dir/quests.dat" "$c")
    trace="$dir/trace.log"
    wine_start "$exe" "$dir" GMTOLVANE_TRACE_BLOCKS=1
    pid=$PROGRAM_PID
    wine_open_notes
    mark=$(wc -l <"$trace")
    wine_probe click "$WINE_NOTES" "Abrir Personajes" >/dev/null
    # A file read in parts is whole when the box holds all its characters
    # (a text line of that count); a small one is read by the click itself.
    whole() {
      grep -q "^text frmQuests $want " "$trace" ||
        { [ "$want" -le 65536 ] && grep -q "^clicked frmQuests.cmdAbrir " "$trace"; }
    }
    opened=0
    bench_wait 120 whole && opened=1
    open=$(tr -d '\r' <"$trace" | awk -v n="$want" '
      $1 == "text" && $3 == n { print $4; exit }
      n <= 65536 && $1 == "clicked" && $2 == "frmQuests.cmdAbrir" { print $3; exit }')
    # Through the text, as on Linux: a click in the box, then the keys.
    wine_focus_notes
    xdotool mousemove $(( NOTES_X + 40 )) $(( NOTES_Y + 80 )) click 1
    sleep 0.5
    for k in ctrl+End Home End Prior Home ctrl+End x Left Left; do
      xdotool key --clearmodifiers "$k"; sleep 0.5
    done
    sleep 1
    [ -n "${GT_BENCH_DEBUG:-}" ] && tail -n +"$((mark + 1))" "$trace" | tr -d '\r' | awk '$1 == "block" && $3 > 5' >&2
    longest=$(tail -n +"$((mark + 1))" "$trace" | tr -d '\r' |
      awk '$1 == "block" && $3 > m { m = $3; t = $2 } END { printf "%.1f (message %s)\n", m, t == "" ? "none" : t }')
    peak=$(awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' /proc/$pid/status 2>/dev/null)
    printf '# wine %s: opened %s, open %s ms, longest hold-up %s ms, peak memory %s MB; load average %s\n' \
      "$c" "$opened" "${open:-none}" "$longest" "${peak:-?}" "$(load_avg)"
    wine_probe close "$WINE_NOTES" >/dev/null
    wine_probe msgbox "Gm_tolvane" 3000 no >/dev/null
    wine_quit "$pid"
    rm -rf "$dir"
  done
  exit 0
fi

bench_need e2e/gm-tolvane-e2e
bench_session

for c in "${cases[@]}"; do
  dir="$X_WORK/d$c"
  mkdir -p "$dir"
  want=$(make_file "$dir/quests.dat" "$c")
  notepad_start "$dir"
  pid=$PROGRAM_PID q=$NOTES_WIN times="$dir/times"

  mark=$(wc -l <"$times")
  x_click "$q" 2640 600 1335 495
  opened=0
  bench_wait 120 line_after "$times" "$mark" "^change [0-9.]* frmQuests.txtContenido $want\$" && opened=1
  open=$(tail -n +"$((mark + 1))" "$times" | awk -v want="$want" '
    $1 == "change" && $3 == "frmQuests.txtContenido" && $4 == want { done = $2 }
    $1 != "change" && $2 == 2 && !press { press = $1 }
    END { if (!done) print "none"; else printf "%.0f\n", done - press }')
  # Through the text: each step given time to be drawn (bounded by the
  # sleeps; a step still running shows in the longest event).
  x_click "$q" 600 1200 10 10
  for k in ctrl+End Home End Prior Home ctrl+End x Left Left; do
    xdotool key --clearmodifiers "$k"; sleep 0.5
  done
  sleep 1
  [ -n "${GT_BENCH_DEBUG:-}" ] && tail -n +"$((mark + 1))" "$times" | awk '$1 != "change" && $3 > 5' >&2
  longest=$(tail -n +"$((mark + 1))" "$times" | awk '$1 != "change" && $3 > m { m = $3; t = $2 } END { printf "%.1f (event type %s)\n", m, t }')
  peak=$(awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' /proc/$pid/status)
  printf '# %s: opened %s, open %s ms, longest event %s ms, peak memory %s MB; load average %s\n' \
    "$c" "$opened" "$open" "$longest" "$peak" "$(load_avg)"
  x_stop "$pid"
  rm -rf "$dir"
done

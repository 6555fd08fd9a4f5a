#!/usr/bin/env bash
# The notepad in the real Linux window (the test build, for its event timing
# and state dump), under a private Xvfb: "Abrir Personajes" on a large
# quests.dat, one keystroke in the middle of the text, "Guardar", and the
# program's peak memory, for each size given.
#
#   bench/notepad.sh [megabytes ...]     (default: 10 50 200)
#
# Open: from the mouse press on the button to the last part of the text
# arriving in the box. Keystroke: the time the program spends on the key
# press and on everything it does in the 250 ms after it (the edit, layout,
# painting); 25 keys on Linux (five under Wine), the median. Save: the click's handling (encode,
# write, flush, rename). Longest event: the longest the event loop was held
# up while the file loaded (what the hotkeys and the stopwatch wait at most).
#
# Then the same under Wine with the Windows test build
# (build-win-x86_64/e2e/GmTolvane.exe), from the times in its trace: open,
# from the click to the last part of the text in the box; keystroke, the
# key's message from its arrival to its change applied in the program and
# painted, median of five; save, the click's handling. Only one of the two: bench/notepad.sh linux|wine [sizes].
source "$(dirname "$0")/common.sh"
front=both
case "${1:-}" in linux|wine) front=$1; shift ;; esac
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 50 200)
if [ "$front" = both ]; then
  bash "$0" linux "${sizes[@]}"
  bash "$0" wine "${sizes[@]}"
  exit
fi

# make_quests <path> <MB>: participants' lines as the notepad holds them,
# Windows-1252 names with accents, CR LF line ends; prints the size of the
# text as UTF-8 (the Linux box's bytes).
make_quests() {
  $PY - "$1" "$2" <<'PY'
import sys
path, mb = sys.argv[1], float(sys.argv[2])
size = int(mb * 1024 * 1024)
parts, n, total = [], 0, 0
while total < size:
    line = ("Participante %d - Pe\xf1aranda, nivel %d, cl\xe9rigo\r\n" % (n, n % 99)).encode('cp1252')
    parts.append(line); total += len(line); n += 1
data = b''.join(parts)
open(path, 'wb').write(data)
print(len(data.decode('cp1252').encode('utf-8')))
PY
}

if [ "$front" = wine ]; then
  exe=$(wine_exe "${GT_WINE_EXE:-}")
  wine_session_start
  for mb in "${sizes[@]}"; do
    dir="$X_WORK/w$mb"
    mkdir -p "$dir"
    make_quests "$dir/quests.dat" "$mb" >/dev/null
    bytes=$(stat -c %s "$dir/quests.dat")
    trace="$dir/trace.log"
    wine_start "$exe" "$dir"
    pid=$PROGRAM_PID
    wine_open_notes
    # Open: every character is one of the box's (CR LF two), so the text is
    # whole when the box holds as many as the file has bytes, less its
    # final CR LF (which the build before also showed).
    wine_probe click "$WINE_NOTES" "Abrir Personajes" >/dev/null
    bench_wait 1200 grep -qE "^text frmQuests ($bytes|$((bytes - 2))) " "$trace" || true
    open=$(tr -d '\r' <"$trace" | awk -v n="$bytes" '$1 == "text" && ($3 == n || $3 == n - 2) { print $4; exit }')
    # The caret to the middle: the scroll bar's thumb dragged half way
    # down, then a click in the text; five keys. Screen positions from the
    # window's client area.
    wine_focus_notes
    ox=$NOTES_X oy=$NOTES_Y
    tx=$(( ox + (120 + 2415) / 15 - 10 )) ty=$(( oy + 360 / 15 + 22 )) bottom=$(( oy + (360 + 1935) / 15 - 30 ))
    xdotool mousemove "$tx" "$ty" sleep 0.3 mousedown 1 sleep 0.3 \
      mousemove "$tx" $(( (ty + bottom) / 2 )) sleep 0.3 mouseup 1
    sleep 0.5
    xdotool mousemove $(( ox + 40 )) $(( oy + 80 )) click 1
    sleep 0.5
    for _ in 1 2 3 4 5; do xdotool key x; sleep 0.4; done
    sleep 0.5
    keys=$(tr -d '\r' <"$trace" | awk '$1 == "change" && $2 == "frmQuests" { print $6 }' | sort -n |
      awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "none", NR }')
    where=$(tr -d '\r' <"$trace" | awk '$1 == "change" && $2 == "frmQuests" { print $3; exit }')
    wine_probe click "$WINE_NOTES" "Guardar" >/dev/null
    bench_wait 300 grep -q "^clicked frmQuests.cmdGuardar " "$trace" || true
    save=$(tr -d '\r' <"$trace" | awk '$1 == "clicked" && $2 == "frmQuests.cmdGuardar" { print $3; exit }')
    peak=$(awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' /proc/$pid/status 2>/dev/null)
    saved=$(stat -c %s "$dir/quests.dat")
    read -r keyms nkeys <<<"$keys"
    printf '# wine %s MB quests.dat (%s bytes): open %s ms, keystroke %s ms (median of %s, at position %s), save %s ms, peak memory %s MB (%.1fx the file); saved %s bytes (expected %s); load average %s\n' \
      "$mb" "$bytes" "${open:-none}" "$keyms" "$nkeys" "${where:-none}" "${save:-none}" "${peak:-?}" \
      "$($PY -c "print(${peak:-0} * 1048576 / $bytes)")" "$saved" "$((bytes + 5)) (the build before: $((bytes + 7)))" "$(load_avg)"
    wine_probe close "$WINE_NOTES" >/dev/null
    wine_quit "$pid"
    rm -rf "$dir"
  done
  exit 0
fi

bench_need e2e/gm-tolvane-e2e
bench_session

for mb in "${sizes[@]}"; do
  dir="$X_WORK/n$mb"
  mkdir -p "$dir"
  want=$(make_quests "$dir/quests.dat" "$mb")
  bytes=$(stat -c %s "$dir/quests.dat")
  notepad_start "$dir"
  pid=$PROGRAM_PID q=$NOTES_WIN times="$dir/times"

  # Open.
  mark=$(wc -l <"$times")
  x_click "$q" 2640 600 1335 495
  bench_wait 600 line_after "$times" "$mark" "^change [0-9.]* frmQuests.txtContenido ($want|$((want - 2)))\$" || true
  open=$(tail -n +"$((mark + 1))" "$times" | awk -v want="$want" '
    $1 == "change" && $3 == "frmQuests.txtContenido" && ($4 == want || $4 == want - 2) { done = $2 }
    $1 != "change" && $2 == 2 && !press { press = $1 }
    $1 != "change" && press && !done && $3 > longest { longest = $3 }
    END { if (!done) print "none"; else printf "%.0f %.1f\n", done - press, longest }')

  # The caret to the middle of the text: the scroll bar's thumb dragged
  # half way down, then a click in the text.
  tx=$(( (120 + 2415) / 15 - 10 )) ty=$(( 360 / 15 + 22 )) bottom=$(( (360 + 1935) / 15 - 30 ))
  xdotool mousemove --window "$q" "$tx" "$ty" mousedown 1 mousemove --window "$q" "$tx" $(( (ty + bottom) / 2 )) mouseup 1
  sleep 0.5
  x_click "$q" 600 1200 10 10
  sleep 0.5
  mark=$(wc -l <"$times")
  for _ in $(seq 25); do xdotool key x; sleep 0.3; done
  keys=$(tail -n +"$((mark + 1))" "$times" | awk '
    $1 != "change" { t[NR] = $1; ty[NR] = $2; d[NR] = $3; n = NR }
    END {
      for (i = 1; i <= n; i++) if (ty[i] == 6) {
        s = 0; for (j = i; j <= n; j++) if (t[j] >= t[i] && t[j] < t[i] + 250) s += d[j]
        printf "%.2f\n", s
      }
    }' | sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "none", NR }')

  # Save.
  mark=$(wc -l <"$times")
  before=$(stat -c %Y.%N "$dir/quests.dat" 2>/dev/null || true)
  x_click "$q" 2640 1080 1335 495
  save_done() { case $(stat -c %s "$dir/quests.dat") in $((bytes + 25))|$((bytes + 27))) return 0 ;; esac; return 1; }
  bench_wait 60 save_done || true
  sleep 0.3
  save=$(tail -n +"$((mark + 1))" "$times" | awk '$1 != "change" && $2 == 3 { printf "%.0f\n", $3; exit }')
  peak=$(awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' /proc/$pid/status)
  saved=$(stat -c %s "$dir/quests.dat")

  read -r openms longest <<<"$open"
  read -r keyms nkeys <<<"$keys"
  printf '# %s MB quests.dat (%s bytes): open %s ms (longest event %s ms), keystroke %s ms (median of %s), save %s ms, peak memory %s MB (%.1fx the file); saved %s bytes (expected %s); load average %s\n' \
    "$mb" "$bytes" "$openms" "$longest" "$keyms" "$nkeys" "$save" "$peak" \
    "$($PY -c "print($peak * 1048576 / $bytes)")" "$saved" "$((bytes + 25)) (a build that adds a final break: $((bytes + 27)))" "$(load_avg)"
  x_stop "$pid"
  rm -rf "$dir"
done

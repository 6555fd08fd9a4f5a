#!/usr/bin/env bash
# Kills a program that is saving quests.dat (tests/fault/save_driver, the real
# Linux file store) with SIGKILL at random moments, again and again, and
# checks after every kill that quests.dat holds exactly the old or the new
# content: never missing, empty, cut short or mixed.
#
#   tests/fault/kill_during_save.sh <save_driver> [kills, default 200] [seed] [mode]
#
# mode "save" (the default) saves through the file store; "save-in-place"
# truncates and writes the file itself, the naive way, and is there to show
# that this check catches it.
set -euo pipefail
driver=$1
kills=${2:-200}
RANDOM=${3:-$$}
mode=${4:-save}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/data"
prev=0          # the generation quests.dat held after the previous kill
mid_save=0      # kills that came after the driver had started saving
for ((i = 1; i <= kills; i++)); do
  "$driver" "$mode" "$folder" >"$work/out" 2>"$work/err" &
  pid=$!
  # 0 to 60 ms: before, during and between saves of a few bytes to 1.5 MB.
  sleep "0.0$(printf '%02d' $((RANDOM % 60)))"
  kill -KILL "$pid" 2>/dev/null || true
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  if [ "$status" -ne 137 ]; then
    echo "kill-during-save: the driver ended by itself ($status) before kill $i:"
    cat "$work/err"
    exit 1
  fi
  last=$(awk '{n = $2} END {print n}' "$work/out")
  [ -n "$last" ] || last=$prev
  grep -q '^start' "$work/out" && mid_save=$((mid_save + 1))
  if ! gen=$("$driver" check "$folder" "$last"); then
    echo "kill-during-save: after kill $i: $gen"
    exit 1
  fi
  prev=$gen
done
left=$(find "$folder" -name '.quests.dat.tmp-*' | wc -l)
echo "kill-during-save: $kills kills ($mid_save while saving), quests.dat always whole;" \
     "last generation $prev; $left temporary files left by the killed saves"

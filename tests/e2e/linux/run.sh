#!/usr/bin/env bash
# End-to-end tests of the Linux program: the real program (test build, with
# its state dump) under Xvfb and a window manager, with a notification area
# (trayer) and without; a sink of ours holds the focus and logs what it
# receives. Each scenario is a file of scenarios/ and starts its own X server.
#
#   tests/e2e/linux/run.sh <build dir> [scenario ...]
#
# Without a scenario named, all of them run, in the order below; e.g.
# `tests/e2e/linux/run.sh build tray` runs just the one. Screenshots of
# every window go to <build dir>/e2e-shots.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
BUILD="$(cd "${1:-build}" && pwd)"
shift $(($# > 0))
BIN="$BUILD/e2e/gm-tolvane-e2e"
SINK_BIN="$BUILD/e2e/x11_sink"
SETTLE_BIN="$BUILD/e2e/wm_settled"
SHOTS="$BUILD/e2e-shots"

ALL=(no_display tray no_tray late_tray ways_back desktops fits one_copy private_lock no_xtest monitors)
scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=("${ALL[@]}")
for s in "${scenarios[@]}"; do
  [ -f "$here/scenarios/$s.sh" ] || { echo "e2e: no scenario '$s' (there are: ${ALL[*]})"; exit 2; }
done

. "$here/lib.sh"
. "$here/sink.sh"
. "$here/../commands.sh"
for s in "${scenarios[@]}"; do . "$here/scenarios/$s.sh"; done

for b in "$BIN" "$SINK_BIN" "$SETTLE_BIN"; do
  [ -x "$b" ] || { echo "e2e: missing $b (build the targets gm-tolvane-e2e, x11_sink and wm_settled)"; exit 1; }
done
mkdir -p "$SHOTS"
WORK="$(mktemp -d /tmp/gt-e2e.XXXXXX)"
trap 'stop_all; rm -rf "$WORK"' EXIT
trap 'exit 143' TERM INT   # a time limit still stops what was started

LAYOUT=us
for s in "${scenarios[@]}"; do "scenario_$s"; done
log "$CHECKS checks passed, $FAILS failed; screenshots in $SHOTS"
[ "$FAILS" -eq 0 ]

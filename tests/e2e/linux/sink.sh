# The sink of the Linux end-to-end tests: a window of ours (x11_sink) that
# holds the focus and writes every character it receives to a file, and the
# check of what a key press typed there. Needs lib.sh, SINK_BIN and WORK.

SINK=""
SINK_TYPED=""
start_sink() {
  SINK_TYPED="$WORK/typed.bin"
  : >"$SINK_TYPED"
  local try pid
  for try in 1 2 3; do   # on a busy machine its first focus request can miss
    : >"$WORK/sink.out"
    "$SINK_BIN" "$WORK/sink-events.log" "$SINK_TYPED" >"$WORK/sink.out" 2>&1 &
    pid=$!
    PIDS+=($pid)
    if wait_for 50 "[ -s '$WORK/sink.out' ]" && sleep 0.5 && kill -0 "$pid" 2>/dev/null; then
      SINK=$(head -1 "$WORK/sink.out")
      return 0
    fi
  done
  fail "sink did not start: $(cat "$WORK/sink.out")"
  return 1
}
focus_sink() { give_focus "$SINK"; }

# press_expect <key> <text>: a short press of <key>, with the sink focused,
# types exactly <text>. LAYOUT names the keyboard layout in the message.
press_expect() {
  local key=$1 want=$2
  : >"$SINK_TYPED"
  xdotool keydown "$key"; sleep 0.2; xdotool keyup "$key"
  wait_for 30 "[ \$(stat -c %s '$SINK_TYPED') -ge ${#want} ]"
  sleep 0.15
  local got
  got=$(cat -v "$SINK_TYPED")
  if [ "$got" = "$(printf '%s' "$want" | cat -v)" ]; then ok; else fail "$key ($LAYOUT): typed '$got', expected '$(printf '%s' "$want" | cat -v)'"; fi
}

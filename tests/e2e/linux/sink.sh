# The sink of the Linux end-to-end tests: a window of ours (x11_sink) that
# holds the focus and writes every character it receives to a file, and the
# check of what a key press typed there. Needs lib.sh, SINK_BIN and WORK.

SINK=""
SINK_TYPED=""
start_sink() {
  SINK_TYPED="$WORK/typed.bin"
  : >"$SINK_TYPED"
  local try pid
  # Started until one is mapped (it prints its window then) and holds the X
  # input focus; one that does not within the bounds is ended before the next.
  for try in 1 2 3; do
    : >"$WORK/sink.out"
    "$SINK_BIN" "$WORK/sink-events.log" "$SINK_TYPED" >"$WORK/sink.out" 2>&1 &
    pid=$!
    PIDS+=($pid)
    if wait_for 50 "[ -s '$WORK/sink.out' ]"; then
      SINK=$(( $(head -1 "$WORK/sink.out") ))   # in decimal, as xdotool names windows
      give_focus "$SINK" >/dev/null && kill -0 "$pid" 2>/dev/null && return 0
    fi
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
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
  xdotool keydown "$key"; sleep 0.2; xdotool keyup "$key"   # a press held 200 ms, as a hand does
  wait_for 30 "[ \$(stat -c %s '$SINK_TYPED') -ge ${#want} ]"
  # Then a quiet 150 ms in which nothing more may come (a command typed twice
  # would): an absence has no event to wait for.
  sleep 0.15
  local got
  got=$(cat -v "$SINK_TYPED")
  if [ "$got" = "$(printf '%s' "$want" | cat -v)" ]; then ok; else fail "$key ($LAYOUT): typed '$got', expected '$(printf '%s' "$want" | cat -v)'"; fi
}

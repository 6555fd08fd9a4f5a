# Without a display to open (none named, or one that is not there): the
# program says so on its error output and ends within a second.
scenario_no_display() {
  log "--- no X display"
  local t0 ms rc err
  for case in unset bad; do
    t0=$(date +%s%N)
    if [ $case = unset ]; then
      err=$(env -u DISPLAY timeout 10 "$BIN" 2>&1 >/dev/null); rc=$?
    else
      err=$(DISPLAY=:4095 timeout 10 "$BIN" 2>&1 >/dev/null); rc=$?
    fi
    ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    local want="Gm Tolvane necesita un escritorio X11 y no lo encuentra: la variable DISPLAY no está definida."
    [ $case = bad ] && want="Gm Tolvane necesita un escritorio X11 y no puede abrir la pantalla «:4095»."
    if [ "$rc" != 0 ] && [ "$rc" != 124 ] && [ "$err" = "$want" ] && [ "$ms" -lt 1000 ]; then ok
    else fail "DISPLAY $case: exit $rc after $ms ms, said '$err'"; fi
  done
}

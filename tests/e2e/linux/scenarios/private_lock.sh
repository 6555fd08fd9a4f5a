# The one-copy lock in a folder only we can hold: without a runtime folder,
# where another user has made the lock folder in the temporary folder first
# (anyone can), the program says so and keeps its lock in the user's cache
# folder; one copy runs, a second start is refused as usual, and the lock
# file goes with the copy that held it. A temporary folder of the test's own
# (TMPDIR) stands for /tmp.
scenario_private_lock() {
  log "--- the one-copy lock where another user made the lock folder first"
  start_x "$WORK" || return
  local tmp="$WORK/tmp" home="$WORK/home" theirs
  mkdir -p "$tmp" "$home"
  theirs="$tmp/gm-tolvane-$(id -u)"
  # Another user's where the test can make one (as root), else one open to all.
  if [ "$(id -u)" = 0 ]; then install -d -o nobody -m 0755 "$theirs"; else mkdir -m 0777 "$theirs"; fi
  local saved_runtime=${XDG_RUNTIME_DIR-} had_runtime=${XDG_RUNTIME_DIR+yes} saved_cache=${XDG_CACHE_HOME-} had_cache=${XDG_CACHE_HOME+yes}
  unset XDG_RUNTIME_DIR XDG_CACHE_HOME
  TMPDIR=$tmp HOME=$home start_app "$WORK" "$BIN"
  local first=$APP_PID main lock
  main=$(wait_window "$MAIN_TITLE" 100)
  [ -n "$main" ] || fail "no main window with another user's lock folder"
  if grep -q "gm-tolvane-$(id -u) es de otro usuario o la pueden abrir otros; no se usa" "$WORK/app.log"; then ok
  else fail "the program did not say that it refused the folder: $(cat "$WORK/app.log")"; fi
  lock=$(readlink /proc/"$first"/fd/* 2>/dev/null | grep -m1 '\.lock$')
  if [ "${lock%/*}" = "$home/.cache/gm-tolvane" ] && [ "$(stat -c %a "${lock%/*}")" = 700 ]; then ok
  else fail "the lock is '$lock' ($(stat -c %a "${lock%/*}" 2>/dev/null))"; fi
  if [ -z "$(ls -A "$theirs")" ]; then ok; else fail "a file was left in the other user's folder: $(ls -A "$theirs")"; fi
  # A second start hands over to the first and ends.
  local rc
  (cd "$WORK" && TMPDIR=$tmp HOME=$home timeout 15 ./gm-tolvane >"$WORK/second.log" 2>&1); rc=$?
  if [ "$rc" = 0 ] && kill -0 "$first" 2>/dev/null; then ok
  else fail "the second start exited $rc, first copy $(kill -0 "$first" 2>/dev/null && echo runs || echo gone): $(cat "$WORK/second.log")"; fi
  if [ "$(xdotool search --name "^$MAIN_TITLE\$" 2>/dev/null | wc -l)" -le 1 ]; then ok; else fail "two main windows"; fi
  # Ended, the copy takes its lock file away.
  kill -TERM "$first"
  wait_for 80 "! kill -0 $first"
  if [ -n "$lock" ] && [ ! -e "$lock" ]; then ok; else fail "the lock file '$lock' was left behind"; fi
  [ "$had_runtime" = yes ] && export XDG_RUNTIME_DIR=$saved_runtime
  [ "$had_cache" = yes ] && export XDG_CACHE_HOME=$saved_cache
  stop_all
  rm -rf "$theirs"
}

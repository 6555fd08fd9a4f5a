#!/usr/bin/env bash
# The icon follows xfce4-panel (its systray plugin: an XEmbed tray and a
# StatusNotifierItem host, the icon in whichever takes it first) that starts after the program and then restarts: before the panel
# "Systray" keeps the main window; once it is up the icon is on screen,
# hides and restores; the panel ended, "Systray" keeps the window again; a
# new panel takes the icon again. The program is started first, on the
# session bus this script is run on, in a private HOME.
#
#   HOME=<private> dbus-run-session -- tests/e2e/linux/tray_restart.sh <build dir>
#
# (scripts/stages/45-tray-hosts.sh runs it so.) About 15 s.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
bus_script tray-restart "${1:-build}"
export XDG_CONFIG_HOME="$HOME/.config" NO_AT_BRIDGE=1
xfce_panel_config "$XDG_CONFIG_HOME"

PANEL=""
panel_up() { # the panel, and the icon registered with it and on screen within 5 s
  xfce4-panel >>"$WORK/panel.log" 2>&1 &
  PANEL=$!
  PIDS+=($PANEL)
  local t0=$(date +%s%N)
  if wait_for 150 '[ -n "$(find_icon)" ]'; then ok
  else fail "$1: the icon is not on the panel: $(sni_items) items"; shot "tray-restart-noicon"; return 1; fi
  log "$1: icon on screen $(( ($(date +%s%N) - t0) / 1000000 )) ms after the panel's start ($(sni_items) status notifier items)"
}
hide_and_restore() {
  main=$(wait_window "$MAIN_TITLE")
  click "$main" 212 48   # Systray
  expect_form frmMain "loaded=1 visible=0"
  local ix iy
  read -r ix iy <<<"$(find_icon)"
  xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 80 1
  expect_form frmMain "loaded=1 visible=1" 50
}
keeps() {
  main=$(wait_window "$MAIN_TITLE")
  click "$main" 212 48
  expect_state frmMain.txtInformacion.text "Sin área de notificación: no se oculta."
  expect_form frmMain "loaded=1 visible=1"
  [ "$(form_state frmMain)" = "loaded=1 visible=1" ] || fail "$1: Systray hid the window with no panel"
}

start_x "$WORK" || exit 1
start_app "$WORK" "$BIN"
main=$(wait_window "$MAIN_TITLE" 100)
[ -n "$main" ] || { fail "no main window"; exit 1; }
keeps "before the panel"
panel_up "the first panel" && hide_and_restore
kill "$PANEL"; wait "$PANEL" 2>/dev/null
wait_for 50 '[ -z "$(find_icon)" ]'
keeps "the panel ended"
# Systray's message stays until the pointer moves; the panel comes back.
panel_up "the panel restarted" && hide_and_restore
shot tray-restart
log "tray_restart: $CHECKS checks passed, $FAILS failed"
[ "$FAILS" -eq 0 ]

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
BUILD="$(cd "${1:-build}" && pwd)"
BIN="$BUILD/e2e/gm-tolvane-e2e"
SHOTS="$BUILD/e2e-shots"
. "$here/lib.sh"
[ -x "$BIN" ] || { echo "tray_restart: missing $BIN"; exit 1; }
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "tray_restart: no session bus (run under dbus-run-session)"; exit 1; }
mkdir -p "$SHOTS"
WORK="$(mktemp -d /tmp/gt-tray-restart.XXXXXX)"
trap 'stop_all; rm -rf "$WORK"' EXIT
trap 'exit 143' TERM INT
export XDG_CONFIG_HOME="$HOME/.config" NO_AT_BRIDGE=1
d="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
mkdir -p "$d"
cat >"$d/xfce4-panel.xml" <<'CONF'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=512;y=752"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
CONF

sni_items() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:RegisteredStatusNotifierItems 2>/dev/null | grep -c 'string "' || true
}
# The icon on screen: the red of its cross in the bottom band.
find_icon() {
  import -window root "$WORK/root.png" 2>/dev/null || return 1
  convert "$WORK/root.png" -crop 1024x48+0+720 +repage txt:- 2>/dev/null | awk -F'[,:() ]+' '
    NR > 1 && $3 > 180 && $4 < 70 && $5 < 70 { sx += $1; sy += $2; n++ }
    END { if (n >= 6) printf "%d %d\n", sx / n, 720 + sy / n }'
}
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

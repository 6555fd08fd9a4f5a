#!/usr/bin/env bash
# Which of the program's windows a real task bar lists: lxqt-panel's task
# bar along the bottom of the screen. With the main menu, two reference
# windows, the notepad and the macro window open its strip stays empty (one
# colour); the key legend, which the designs show in the task bar, gets a
# button. Under Xvfb and openbox on the session bus this script is run on
# (dbus-run-session), lxqt-panel with a configuration of its own in a
# private HOME. About 5 s.
#
#   dbus-run-session -- tests/e2e/linux/taskbar.sh <build dir>
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
bus_script taskbar "${1:-build}"

start_x "$WORK" || exit 1
lxqt_panel_config "$WORK/home/.config" taskbar <<'CONF'

[taskbar]
alignment=Left
type=taskbar
buttonStyle=Text
showOnlyCurrentScreenTasks=false
CONF
HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config lxqt-panel >"$WORK/panel.log" 2>&1 &
PIDS+=($!)
wait_for 100 "xwininfo -root -tree | grep -i 'lxqt-panel' >/dev/null" || { echo "taskbar: FAIL: no lxqt-panel"; cat "$WORK/panel.log"; exit 1; }

# The task bar's strip at the bottom of the screen: one colour while it lists
# no window.
strip_colours() {
  import -window root "$WORK/root.png" 2>/dev/null || { echo 0; return; }
  convert "$WORK/root.png" -crop 1024x24+0+740 +repage -format %k info: 2>/dev/null || echo 0
}
FAILS=0
start_app "$WORK" "$BIN"
main=$(wait_window "$MAIN_TITLE" 100)
[ -n "$main" ] || { echo "taskbar: FAIL: no main window"; exit 1; }
click "$main" 76 16; wait_window "Comandos Gm" 150 >/dev/null
click "$main" 220 80; wait_window "Quests / Torneos" 100 >/dev/null
main=$(wait_window "$MAIN_TITLE")
click "$main" 76 96
m=$(wait_window "Macro Usuarios / GM")
[ -n "$m" ] || { echo "taskbar: FAIL: no macro window"; exit 1; }
# The main menu, two reference windows, the notepad and the macro window
# open (the main menu hidden by the last): none is listed. Looked at for a
# second, as the task bar adds a button when it learns of a window.
sleep 1
shot taskbar-lxqt-tools
if [ "$(strip_colours)" = 1 ]; then echo "taskbar: ok: no tool window is listed"
else echo "taskbar: FAIL: lxqt-panel lists a tool window (see taskbar-lxqt-tools.png)"; FAILS=1; fi
# A legend, which the designs show in the task bar, is: the strip changes.
click "$m" 168 56; wait_window "Usuarios" >/dev/null
if wait_for 50 '[ "$(strip_colours)" -gt 1 ]'; then echo "taskbar: ok: the key legend is listed"
else echo "taskbar: FAIL: lxqt-panel does not list the key legend"; FAILS=1; fi
shot taskbar-lxqt
exit $FAILS

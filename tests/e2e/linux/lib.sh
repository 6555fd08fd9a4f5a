# Helpers of the Linux end-to-end tests: an X server of our own with a window
# manager, the program with its state dump, its windows, and checks (the
# sink's are in sink.sh).
# Everything started here is stopped by stop_all, also on failure.

# give_focus <window>: bounded, for every focus change. (The XWayland stage
# copies this file alone, and needs none of what uses it.)
if [ -f "$(dirname "${BASH_SOURCE[0]}")/../focus.sh" ]; then . "$(dirname "${BASH_SOURCE[0]}")/../focus.sh"; fi

PIDS=()
FAILS=0
CHECKS=0

log() { echo "e2e: $*"; }
fail() { echo "e2e: FAIL: $*"; FAILS=$((FAILS + 1)); }
ok() { CHECKS=$((CHECKS + 1)); }

# ended <pid>: the process is gone, or has ended and waits to be reaped.
ended() {
  local st
  st=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
  [ -z "$st" ] || [[ $st == Z* ]]
}

# Everything started ends, newest first, each before the next is asked
# (the X server last): SIGTERM, then 5 s to end before it is killed.
stop_all() {
  local i pid
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    pid=${PIDS[i]}
    kill "$pid" 2>/dev/null || true
    if ! wait_for 50 "ended $pid"; then
      log "$(ps -o comm= -p "$pid" 2>/dev/null) ($pid) had not ended 5 s after SIGTERM: killed"
      kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
  PIDS=()
}

# bus_script <name> <build dir>: the start of a script that drives the test
# build on the session bus it is run on (dbus-run-session): BUILD, BIN and
# SHOTS set, a work folder WORK, and at the end everything started stopped
# and the folder removed (AT_EXIT, a command, runs just before: to keep a
# log). Ends the script with a message when the binary or the bus is missing.
bus_script() {
  local name=$1
  BUILD="$(cd "${2:-build}" && pwd)" || exit 1
  BIN="$BUILD/e2e/gm-tolvane-e2e"
  SHOTS="$BUILD/e2e-shots"
  [ -x "$BIN" ] || { echo "$name: missing $BIN (build the target gm-tolvane-e2e)"; exit 1; }
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "$name: no session bus (run under dbus-run-session)"; exit 1; }
  mkdir -p "$SHOTS"
  WORK="$(mktemp -d "/tmp/gt-$name.XXXXXX")"
  trap 'stop_all; ${AT_EXIT:-:}; rm -rf "$WORK"' EXIT
  trap 'exit 143' TERM INT   # a time limit still stops what was started
}

# start_x <workdir> [tray]: Xvfb on a free display, openbox, and trayer when asked.
# SCREEN_SIZE (WxH) makes the screen another size than 1024x768; WM=xfwm4
# starts Xfce's window manager instead of openbox.
start_x() {
  local dir=$1 tray=${2:-}
  local fifo="$dir/displayfd"
  rm -f "$fifo" && mkfifo "$fifo"
  # -noreset: the server keeps its first generation, as a desktop's does.
  # Without it, Xvfb resets whenever its last client leaves, and one does
  # while openbox starts (the xprop that waits for it): a client that
  # connects meanwhile is cut off ("Failed to open the display"), and the
  # keyboard is made anew, so the first XTEST key afterwards is a new
  # keyboard to every client; openbox then takes its key bindings again,
  # and an Alt+F4 it should have had went to the main window instead.
  # shellcheck disable=SC2086 # XVFB_EXTRA: more options, word by word
  Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE:-1024x768}x24" -nolisten tcp -noreset -dpi 96 ${XVFB_EXTRA:-} 3>"$fifo" >"$dir/xvfb.log" 2>&1 &
  PIDS+=($!)
  local num
  read -r -t 20 num <"$fifo" || { fail "Xvfb did not start"; return 1; }
  export DISPLAY=":$num"
  log "Xvfb on $DISPLAY"
  # What the run's session bus starts by activation (the accessibility bus
  # above all) knows this display and keeps its sockets in this run's folder:
  # left to its defaults, the accessibility bus's launcher takes
  # ~/.cache/at-spi/bus, one socket for every run of the same user, so two
  # runs at a time (or one just ending) take each other's bus.
  case "${DBUS_SESSION_BUS_ADDRESS:-disabled:}" in
    disabled:*) ;;
    *)
      mkdir -p "$dir/runtime" && chmod 700 "$dir/runtime"
      XDG_RUNTIME_DIR="$dir/runtime" timeout 10 dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR ||
        { fail "the session bus did not take the run's environment"; return 1; }
      ;;
  esac
  if [ "${WM:-openbox}" = xfwm4 ]; then
    # Its settings come from xfconf, over a session bus: one of its own, which
    # the program does not see, stopped with the rest.
    local bus
    rm -f "$dir/bus" && mkfifo "$dir/bus"
    dbus-daemon --session --nofork --print-address=3 3>"$dir/bus" >"$dir/dbus.log" 2>&1 &
    PIDS+=($!)
    read -r -t 20 bus <"$dir/bus" || { fail "no session bus for xfwm4"; return 1; }
    DBUS_SESSION_BUS_ADDRESS=$bus xfwm4 --compositor=off --sm-client-disable >"$dir/xfwm4.log" 2>&1 &
    PIDS+=($!)
    # It names itself on the root window before it manages windows: a
    # window of its own is mapped until it has framed one.
    wait_for 50 "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" && wm_frames ||
      { fail "no window manager"; return 1; }
  else
    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    PIDS+=($!)
    # openbox names itself on the root window early, but a window mapped before
    # it has set its own pid there can be lost for good; wait for that.
    wait_for 50 "xprop -root _OPENBOX_PID | grep -q =" || { fail "no window manager"; return 1; }
  fi
  keyboard_layout us || return 1
  if [ -n "$tray" ]; then start_trayer "$dir/trayer.log" || return 1; fi
}

# wm_frames: a window mapped now is framed by the window manager (its
# parent no longer the root window) within 5 s; the window is closed again.
wm_frames() {
  xmessage -name gt-wm-probe -title gt-wm-probe probe >/dev/null 2>&1 &
  local pid=$! framed=1
  wait_for 50 wm_framed_probe && framed=0
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  return $framed
}
wm_framed_probe() {
  local w
  w=$(xdotool search --onlyvisible --name '^gt-wm-probe$' 2>/dev/null | head -1)
  [ -n "$w" ] && xwininfo -children -id "$w" 2>/dev/null |
    awk '/Root window id:/ {r = $4} /Parent window id:/ {p = $4} END {exit !(p != "" && p != r)}'
}

# wm_settled: the window manager has handled everything sent before (a
# keymap change: its key bindings are back), 5 s at most. Nothing is mapped
# and the focus stays where it is (tests/e2e/linux/wm_settled.cpp).
wm_settled() { "${BUILD:?}/e2e/wm_settled" 5000; }

# keyboard_layout <setxkbmap arguments>: the layout changed, and the window
# manager has its key bindings again: openbox and xfwm4 drop them all at a
# keymap change and take them again, and an Alt+F4 sent meanwhile would go to
# the focused window.
keyboard_layout() {
  setxkbmap "$@" || { fail "setxkbmap $*"; return 1; }
  wm_settled || { fail "the window manager did not settle after setxkbmap $*"; return 1; }
}

# start_trayer <log>: trayer, a notification area (XEmbed) in a panel at the
# bottom right, until its panel is on screen. It owns the tray selection
# before it maps the panel, so an icon made after this finds the tray.
start_trayer() {
  trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
    >>"$1" 2>&1 &
  PIDS+=($!)
  wait_for 100 "xdotool search --onlyvisible --class '^trayer\$'" && return
  fail "trayer showed no panel in 10 s ($(kill -0 "${PIDS[-1]}" 2>/dev/null && echo it runs || echo it ended))"
  cat "$1"
  return 1
}

# lxqt_panel_config <config folder> <plugin>: lxqt-panel's settings there, one
# panel along the bottom of the screen holding only <plugin>; what comes on
# stdin follows the panel's own keys (more of them, then the plugin's section).
lxqt_panel_config() {
  mkdir -p "$1/lxqt"
  {
    cat <<CONF
[General]
__userfile__=true
panels=panel1

[panel1]
alignment=-1
desktop=0
hidable=false
lineCount=1
lockPanel=true
panelSize=32
plugins=$2
position=Bottom
width=100
width-percent=true
CONF
    cat
  } >"$1/lxqt/panel.conf"
}

# xfce_panel_config <config folder>: xfce4-panel's settings there, one panel
# along the bottom of a 1024x768 screen holding only its systray plugin (an
# XEmbed tray and a status notifier host: the icon goes to whichever takes it
# first).
xfce_panel_config() {
  local d="$1/xfce4/xfconf/xfce-perchannel-xml"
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
}

# How many status notifier items the session bus's watcher holds.
sni_items() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:RegisteredStatusNotifierItems 2>/dev/null | grep -c 'string "' || true
}

# find_icon: "x y" of the icon on a panel at the bottom of the screen, by the
# red of its cross in the bottom band; nothing when it is not on screen.
find_icon() {
  import -window root "$WORK/root.png" 2>/dev/null || return 1
  convert "$WORK/root.png" -crop 1024x48+0+720 +repage txt:- 2>/dev/null | awk -F'[,:() ]+' '
    NR > 1 && $3 > 180 && $4 < 70 && $5 < 70 { sx += $1; sy += $2; n++ }
    END { if (n >= 6) printf "%d %d\n", sx / n, 720 + sy / n }'
}

# wait_for <tenths of a second> <command>
wait_for() {
  local n=$1; shift
  local i
  for ((i = 0; i < n; i++)); do
    if eval "$*" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The program's state dump: "frmMain.txtInformacion.text=By Marnoc".
STATE=""
# -a: a text holding a NUL (the notepad keeps every byte) makes the file binary to grep.
state() { grep -aF -m1 "$1=" "$STATE" 2>/dev/null | cut -d= -f2-; }
expect_state() { # <key> <value> [tenths]
  if wait_for "${3:-30}" "[ \"\$(state '$1')\" = '$2' ]"; then ok; else fail "$1 is '$(state "$1")', expected '$2'"; fi
}
form_state() { grep -a -m1 "^form $1 " "$STATE" 2>/dev/null | cut -d' ' -f3-; }
expect_form() { # <form> "loaded=1 visible=0"
  if wait_for "${3:-30}" "[ \"\$(form_state $1)\" = '$2' ]"; then ok; else fail "$1: '$(form_state "$1")', expected '$2'"; fi
}

# start_app <workdir> <binary>: a copy of the program in the work folder (its
# folder is where quests.dat goes).
APP_PID=""
start_app() {
  local dir=$1 bin=$2
  cp "$bin" "$dir/gm-tolvane"
  STATE="$dir/state.txt"
  rm -f "$STATE" "$STATE.log"
  (cd "$dir" && GT_E2E_STATE="$STATE" exec ./gm-tolvane >"$dir/app.log" 2>&1) &
  APP_PID=$!
  PIDS+=($APP_PID)
}

# A visible window by its exact title.
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
wait_window() { wait_for "${2:-50}" "[ -n \"\$(window '$1')\" ]"; window "$1"; }

# in_place <window>: the window is where it shows, wholly inside its frame
# (its ancestor that is a child of the root window). Mapped and focused is
# not yet there: openbox, restoring a minimised window, maps and focuses it
# and then flies its frame in from the screen's edge, shrunk to its title
# bar, for 150 ms; a click meanwhile lands on what lies under the window's
# place.
in_place() {
  local frame=$1 up
  while up=$(xwininfo -children -id "$frame" 2>/dev/null |
    awk '/Root window id:/ {r = $4} /Parent window id:/ {p = $4} END {if (p != r) print p}') && [ -n "$up" ]; do
    frame=$up
  done
  [ -n "$(xwininfo -id "$frame" 2>/dev/null)" ] || return 1
  { xwininfo -id "$1"; xwininfo -id "$frame"; } 2>/dev/null | awk 'BEGIN {n = 0}
    /Absolute upper-left X/ {x[n] = $NF} /Absolute upper-left Y/ {y[n] = $NF}
    /Width:/ {w[n] = $NF} /Height:/ {h[n++] = $NF}
    END {exit !(n == 2 && x[0] >= x[1] && y[0] >= y[1] && x[0] + w[0] <= x[1] + w[1] && y[0] + h[0] <= y[1] + h[1])}'
}

# The main window's title, as a pattern for window and wait_window (the
# middle part is the address, which may change).
MAIN_TITLE=" > Gm Tolvane < ~ .* ~ By Marnoc V 2.0"

# Every window, as `xwininfo -root -tree` lists them. Taken whole before it
# is searched: a reader that stops at its first match (grep -q, awk's exit)
# ends the pipe while xwininfo still writes a tree longer than the pipe's
# buffer, and under pipefail its SIGPIPE makes a window that is there seem
# missing.
window_tree() { xwininfo -root -tree 2>/dev/null; }
# The notification icon's window on an XEmbed tray, once it is docked (not
# the 1x1 window it starts as).
icon_window() { local t; t=$(window_tree); awk '/"Gm_tolvane": \(/ && !/1x1\+/ {print $1; exit}' <<<"$t"; }
# Whether any window of the icon is left, docked or not.
icon_present() { local t; t=$(window_tree); [[ $t == *'"Gm_tolvane": ('* ]]; }

# The message box: titled Gm_tolvane like the icon, but larger than it.
report_box() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Gm_tolvane$' 2>/dev/null); do
    if xwininfo -id "$id" | grep -q 'Width: [0-9][0-9][0-9]'; then echo "$id"; return; fi
  done
}

# click <window> <x> <y>: pixels inside the client area of one of the
# program's windows; returns once the program has had the button's release
# (its count in the state dump has moved), at most 3 s.
click() {
  local before
  before=$(state pointer.releases)
  xdotool mousemove --window "$1" "$2" "$3" click 1
  [ -n "$before" ] || return 0   # no state dump to read
  wait_for 30 "[ \"\$(state pointer.releases)\" != '$before' ]" ||
    fail "a click at $2,$3 of window $1 did not reach the program in 3 s"
}

# hover <window> <x> <y> <help text>: the pointer moved to x, y and a pixel
# beside, to and fro, until the main window's help box shows the text (5 s
# at most), as a hand's pointer comes to rest on a button.
hover() {
  local i
  for i in $(seq 50); do
    xdotool mousemove --window "$1" $(($2 + i % 2)) $(($3 + i % 2))
    [ "$(state frmMain.txtInformacion.text)" = "$4" ] && { ok; return; }
    sleep 0.1
  done
  fail "the help box shows '$(state frmMain.txtInformacion.text)', expected '$4'"
}

# released <count before> <n>: the program has had n button releases more
# than the state dump's count before (3 s at most): a double or triple click.
released() {
  wait_for 30 "[ \"\$(state pointer.releases)\" -ge $(($1 + $2)) ]" ||
    fail "$2 button releases did not reach the program in 3 s"
}

# Client size and frame position: "W H X Y" (X, Y of the outer frame).
geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ {ax=$NF} /Absolute upper-left Y/ {ay=$NF}
    /Relative upper-left X/ {rx=$NF} /Relative upper-left Y/ {ry=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF}
    END {print w, h, ax-rx, ay-ry}'
}

close_window() { # asks the window manager to close it, as the close box does
  give_focus "$1" >/dev/null || true
  xdotool key --clearmodifiers alt+F4
  wait_for 30 "! xwininfo -id $1 2>/dev/null | grep -q IsViewable" || true
}

# shot <name> [window]: the screen, or one window's client area, once it is
# drawn: taken again until two takes in a row have the same pixels (ten at
# the most).
shot() {
  local file="$SHOTS/$1.png" sig last="" i
  for i in $(seq 10); do
    import -window "${2:-root}" "$file" 2>/dev/null || { fail "screenshot $1"; return; }
    sig=$(identify -format '%#' "$file" 2>/dev/null)
    [ -n "$sig" ] && [ "$sig" = "$last" ] && return
    last=$sig
  done
}

# pixels <check> <shot name> <arguments>: a pixel check of a screenshot
# (tests/e2e/pixels.py tells the checks).
pixels() {
  local what=$1 name=$2; shift 2
  local why
  if why=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../pixels.py" "$what" "$SHOTS/$name.png" "$@"); then ok
  else fail "$name: $why"; fi
}

# leftovers <tag>: processes that still carry GT_RUN_TAG=<tag> in their
# environment (children inherit it, daemons that left the session too).
leftovers() {
  { grep -l -z -x "GT_RUN_TAG=$1" /proc/[0-9]*/environ 2>/dev/null || true; } |
    sed 's|/proc/||; s|/environ||' | { grep -vx "$$" || true; } | tr '\n' ' '
}

#!/usr/bin/env bash
# The notification icon on real tray hosts from Debian: lxqt-panel (its
# status notifier plugin) and xfce4-panel (its systray plugin), each on a
# private session bus with its own configuration in a private HOME, trayer
# (XEmbed), and no host at all. On each: "Systray", then single, middle and
# right clicks on the icon found on screen leave the main window hidden and a
# double-click brings it back; with no host "Systray" keeps the window.
#
#   tests/e2e/linux/tray_hosts.sh <build dir> [host...]
#
# Every host runs in a session of its own under a time limit; afterwards no
# process that carries that run's mark may be left, whatever became of it.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# ------------------------------------------------------- one host (child)
if [ "${1:-}" = --one ]; then
  HOST=$2 BUILD=$3 WORK=$4
  BIN="$BUILD/e2e/gm-tolvane-e2e"
  SHOTS="$BUILD/e2e-shots"
  . "$here/lib.sh"
  trap 'stop_all' EXIT
  trap 'exit 143' TERM INT
  export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" NO_AT_BRIDGE=1
  mkdir -p "$XDG_CONFIG_HOME"
  start_x "$WORK" || exit 1

  sni_host_up() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
      org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
      string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
  }

  case $HOST in
    lxqt)
      lxqt_panel_config "$XDG_CONFIG_HOME" statusnotifier <<'CONF'
iconSize=22

[statusnotifier]
alignment=Right
type=statusnotifier
CONF
      lxqt-panel >"$WORK/host.log" 2>&1 &
      PIDS+=($!)
      ;;
    xfce)
      xfce_panel_config "$XDG_CONFIG_HOME"
      xfce4-panel >"$WORK/host.log" 2>&1 &
      PIDS+=($!)
      ;;
    trayer) start_trayer "$WORK/host.log" || exit 1 ;;
    none) ;;
  esac
  if [ "$HOST" = lxqt ] || [ "$HOST" = xfce ]; then
    # The program decides between the two kinds of tray when its icon is
    # made: the host must be there first.
    wait_for 150 sni_host_up || { fail "$HOST: no status notifier host on the session bus"; cat "$WORK/host.log"; exit 1; }
  fi

  start_app "$WORK" "$BIN"
  main=$(wait_window "$MAIN_TITLE" 100)
  [ -n "$main" ] || { fail "$HOST: no main window"; exit 1; }
  expect_form frmMain "loaded=1 visible=1"
  click "$main" 212 48   # Systray

  if [ "$HOST" = none ]; then
    expect_state frmMain.txtInformacion.text "Sin área de notificación: no se oculta."
    expect_form frmMain "loaded=1 visible=1"
    log "$HOST: $CHECKS checks passed, $FAILS failed"
    [ "$FAILS" -eq 0 ]; exit
  fi
  expect_form frmMain "loaded=1 visible=0"
  if [ "$HOST" != trayer ]; then
    # Registered as a status notifier item, not as an XEmbed icon.
    if wait_for 30 "[ \$(sni_items) -ge 1 ]"; then ok; else fail "$HOST: the icon is not a status notifier item"; fi
  fi

  pos=""
  wait_for 60 '[ -n "$(find_icon)" ]'
  pos=$(find_icon)
  [ -n "$pos" ] || { fail "$HOST: the icon is not on screen"; shot "tray-$HOST-noicon"; exit 1; }
  ok
  shot "tray-$HOST"
  read -r ix iy <<<"$pos"
  log "$HOST: icon at $ix,$iy"
  # For each button: a click leaves the window hidden (a left or middle one
  # reaches the program: every icon event writes "By Marnoc" over the help
  # text); then a double-click brings it back, and "Systray" hides it again.
  for b in 1 2 3; do
    xdotool mousemove "$ix" "$iy" click "$b"
    if [ "$b" = 3 ]; then
      # A host may answer with a menu of its own: closed, and the click that
      # a host may take to close it given as well.
      sleep 0.3; xdotool key Escape; sleep 0.7
      xdotool click 1; sleep 0.3
    else
      expect_state frmMain.txtInformacion.text "By Marnoc" 30
    fi
    sleep 0.6   # beyond the double-click time before the next one
    if [ "$(form_state frmMain)" = "loaded=1 visible=0" ]; then ok; else fail "$HOST: button $b alone showed the window"; fi
    xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 80 1
    expect_form frmMain "loaded=1 visible=1" 50
    expect_state frmMain.txtInformacion.text "By Marnoc"
    main=$(wait_window "$MAIN_TITLE")
    [ -n "$main" ] || { fail "$HOST: the main window is not on screen"; break; }
    hover "$main" 212 16 "Mapa del Mundo, y un buscador."
    click "$main" 212 48   # Systray
    expect_form frmMain "loaded=1 visible=0"
  done
  main=$(xdotool search --name "$MAIN_TITLE" 2>/dev/null | head -1)
  xdotool mousemove "$ix" "$iy" click --repeat 2 --delay 80 1
  expect_form frmMain "loaded=1 visible=1" 50
  main=$(wait_window "$MAIN_TITLE")
  close_window "$main"
  if wait_for 50 "! kill -0 $APP_PID"; then ok; else fail "$HOST: the program did not end with its last window"; fi
  log "$HOST: $CHECKS checks passed, $FAILS failed"
  [ "$FAILS" -eq 0 ]; exit
fi

# ------------------------------------------------------------ the driver
BUILD="$(cd "${1:-build}" && pwd)"
shift || true
hosts=("$@")
[ ${#hosts[@]} -gt 0 ] || hosts=(lxqt xfce trayer none)
[ -x "$BUILD/e2e/gm-tolvane-e2e" ] || { echo "tray: missing $BUILD/e2e/gm-tolvane-e2e"; exit 1; }
mkdir -p "$BUILD/e2e-shots"
. "$here/lib.sh"
failed=0
for host in "${hosts[@]}"; do
  work=$(mktemp -d /tmp/gt-tray.XXXXXX)
  tag="gt-tray-$host-$$-$RANDOM"
  start=$(date +%s)
  if [ "$host" = lxqt ] || [ "$host" = xfce ]; then
    # The bus starts the host's helpers (xfconfd) itself: they must see the
    # private HOME too, never the user's own configuration.
    mkdir -p "$work/home/.config"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" NO_AT_BRIDGE=1 GT_RUN_TAG=$tag \
      timeout -k 5 240 dbus-run-session -- bash "$0" --one "$host" "$BUILD" "$work" 2>&1 |
      grep -v 'Failed to set fd limit'
  else
    # No session bus at all: the program must not start one.
    env -u DBUS_SESSION_BUS_ADDRESS GT_RUN_TAG=$tag timeout -k 5 240 bash "$0" --one "$host" "$BUILD" "$work"
  fi
  rc=${PIPESTATUS[0]}
  echo "tray: $host: exit $rc in $(( $(date +%s) - start )) s"
  [ "$rc" -eq 0 ] || failed=1
  left=$(leftovers "$tag")
  if [ -n "$left" ]; then
    echo "tray: $host: processes left behind:"; ps -o pid,ppid,sid,cmd -p "$(echo $left | tr ' ' ,)"
    kill $left 2>/dev/null; failed=1
  fi
  rm -rf "$work"
done
exit $failed

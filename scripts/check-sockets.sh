#!/usr/bin/env bash
# The Linux program opens no network socket: started in a private X server
# with every window opened (the PC information window asks for the host's
# name and address twice a second), it is watched for a while:
#  - every few tenths of a second, each socket among its open descriptors is
#    looked up in /proc/<pid>/net: any TCP, UDP, raw or packet socket fails
#    the check;
#  - when strace works here, every network system call of the whole run is
#    recorded too: a socket of any family but AF_UNIX and AF_NETLINK, any
#    bind, listen or accept, or a connect or send to anything but a Unix
#    socket fails the check.
# Allowed, and listed: the Unix socket to the X server (and to a D-Bus
# session bus, if any), and the short-lived NETLINK_ROUTE socket through
# which getifaddrs() reads the interfaces' addresses from the kernel.
#
#   scripts/check-sockets.sh [program, default build/bin/gm-tolvane] [seconds, default 8]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/bin/gm-tolvane}")
seconds=${2:-8}
[ -x "$program" ] || { echo "sockets: $program is missing (build it first)"; exit 1; }
source bench/x_session.sh

work=$(mktemp -d)
cleanup() { x_session_end; rm -rf "$work"; }
trap cleanup EXIT
x_session_start with-tray
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS
# Everything the program starts carries this mark, so that what it leaves
# behind can be found afterwards, a daemon that left its session included.
tag="sockets-$$-$RANDOM"
left_behind() {
  { grep -l -z -x "GT_RUN_TAG=$tag" /proc/[0-9]*/environ 2>/dev/null || true; } |
    sed 's|/proc/||; s|/environ||' | tr '\n' ' '
}

traced=0
if command -v strace >/dev/null && strace -f -qq -o /dev/null true 2>/dev/null; then
  traced=1
  x_run env GT_RUN_TAG="$tag" strace -f -qq -o "$work/trace" \
    -e trace=socket,connect,bind,listen,accept,accept4,sendto,sendmsg,sendmmsg "$program"
  sleep 0.3
  pid=$(ps -o pid= --ppid "$X_LAST" | tr -d ' ' | head -n1)
else
  echo "sockets: strace cannot trace here; checking open descriptors only"
  x_run env GT_RUN_TAG="$tag" "$program"
  pid=$X_LAST
fi

# Every window: the reference windows, the notepad and the PC information
# from the main menu; then the macro window (the main menu hides) and its
# key legends; then, the main menu back from the notification icon, the
# stopwatch, running.
x_window "Gm Tolvane <" 20 >/dev/null
for b in cmdComandos cmdMapa cmdNpc cmdReglamento cmdNpsHost cmdObj cmdCreditos cmdQuests cmdDatIp; do
  x_main_click "$b"
done
x_main_click cmdMacro
macro=$(x_window "Macro Usuarios / GM")
x_click "$macro" 1920 720 1215 255   # Teclas
if x_tray_double_click && x_window "Gm Tolvane <" 3 >/dev/null; then
  x_main_click cmdContador
  x_click "$(x_window '^Contador$')" 120 360 855 375  # Comenzar
fi
xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | sort >"$work/windows" || true
echo "sockets: windows open: $(paste -sd'|' "$work/windows")"

declare -A seen=()
end=$(( $(date +%s) + seconds ))
bad=0
while [ "$(date +%s)" -lt "$end" ]; do
  [ -d "/proc/$pid" ] || { echo "sockets: the program ended early"; exit 1; }
  for fd in /proc/"$pid"/fd/*; do
    target=$(readlink "$fd" 2>/dev/null || true)
    [[ $target == socket:\[*\] ]] || continue
    inode=${target#socket:[}
    inode=${inode%]}
    [ -n "${seen[$inode]:-}" ] && continue
    kind=unknown
    for table in unix netlink tcp tcp6 udp udp6 raw raw6 packet; do
      # The inode is the last column of unix and netlink, a middle one of
      # the others; a whole-word match finds it in either.
      if grep -qw "$inode" "/proc/$pid/net/$table" 2>/dev/null; then kind=$table; break; fi
    done
    seen[$inode]=$kind
    case $kind in
      unix | netlink) ;;
      unknown) ;;  # closed between the two reads (the netlink query is brief)
      *) echo "sockets: FAIL: a $kind socket (inode $inode)"; bad=1 ;;
    esac
  done
  sleep 0.2
done
kinds=$(for k in "${seen[@]}"; do echo "$k"; done | sort | uniq -c | awk '{printf "%s %s, ", $1, $2}')
echo "sockets: sockets seen among the descriptors: ${kinds:-none}"

if [ "$traced" -eq 1 ]; then
  # The program ends, then strace with it: the trace is complete. strace
  # waits for every process it follows, so a child left running would hold
  # it: the wait is bounded, and such a child fails the check below.
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$X_LAST" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$X_LAST" 2>/dev/null; then
    echo "sockets: FAIL: strace still waits 10 s after the program ended (a child of it runs on)"
    kill "$X_LAST" 2>/dev/null || true
    bad=1
  fi
  wait "$X_LAST" 2>/dev/null || true
  families=$(grep -o 'socket(AF_[A-Z0-9]*' "$work/trace" | sort | uniq -c | awk '{printf "%s %s, ", $1, substr($2, 8)}')
  echo "sockets: sockets created: ${families:-none}"
  if grep -E 'socket\(AF_' "$work/trace" | grep -vE 'socket\(AF_(UNIX|LOCAL|NETLINK)' ; then
    echo "sockets: FAIL: a network socket was created (above)"; bad=1
  fi
  if grep -E '(^|[0-9] )(bind|listen|accept4?)\(' "$work/trace" | grep -vE 'bind\([0-9]+, \{sa_family=AF_NETLINK'; then
    echo "sockets: FAIL: the program bound, listened or accepted (above)"; bad=1
  fi
  if grep -E '(connect|sendto|sendmsg|sendmmsg)\(' "$work/trace" | grep -E 'sa_family=AF_INET|sa_family=AF_PACKET'; then
    echo "sockets: FAIL: traffic to a network address (above)"; bad=1
  fi
fi
if [ "$traced" -eq 0 ]; then
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
fi
left=$(left_behind)
if [ -n "$left" ]; then
  echo "sockets: FAIL: processes left running after the program:"
  ps -o pid,ppid,sid,cmd -p "$(echo $left | tr ' ' ,)" || true
  kill $left 2>/dev/null || true
  bad=1
fi
[ "$bad" -eq 0 ] || exit 1
echo "sockets: ok"

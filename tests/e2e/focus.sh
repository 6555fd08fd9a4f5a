# Shared by the end-to-end scripts (source it; needs DISPLAY and xdotool).
#
# give_focus <window>: makes <window> active and waits until it also holds
# the X input focus. Active for the window manager is not yet focused for X:
# a client that takes the focus itself when offered it (Wine) may do so
# late, and keys sent meanwhile go to the window that had it. Each try waits
# at most 3 s; after 5 tries it says so and returns 1.
give_focus() {
  local win=$1 try
  for try in 1 2 3 4 5; do
    timeout 5 xdotool windowactivate --sync "$win" >/dev/null 2>&1 ||
      timeout 5 xdotool windowfocus --sync "$win" >/dev/null 2>&1
    for _ in $(seq 30); do
      [ "$(timeout 5 xdotool getactivewindow 2>/dev/null)" = "$win" ] &&
        [ "$(timeout 5 xdotool getwindowfocus 2>/dev/null)" = "$win" ] && return 0
      sleep 0.1
    done
  done
  echo "  (window $win could not be given the focus)"
  return 1
}

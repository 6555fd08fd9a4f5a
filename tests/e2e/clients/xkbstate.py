#!/usr/bin/env python3
"""The keyboard's XKB state, read and set as a user's keyboard would.

  xkbstate.py state            prints "group=<locked group> locked=<mods> base=<mods>"
  xkbstate.py group <n>        locks group n
  xkbstate.py caps on|off      locks or unlocks Caps Lock
  xkbstate.py key <kc> down|up presses or releases keycode <kc> through XTEST
                               (by keycode: a held letter may have a second
                               keycode by then, which xdotool could pick)
"""
import ctypes
import sys

X = ctypes.CDLL("libX11.so.6")
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
for name in ("XkbLockGroup", "XkbLockModifiers", "XkbGetState", "XSync", "XCloseDisplay"):
    getattr(X, name).restype = ctypes.c_int
X.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
X.XkbLockModifiers.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XCloseDisplay.argtypes = [ctypes.c_void_p]


class XkbState(ctypes.Structure):
    _fields_ = [("group", ctypes.c_ubyte), ("locked_group", ctypes.c_ubyte),
                ("base_group", ctypes.c_ushort), ("latched_group", ctypes.c_short),
                ("mods", ctypes.c_ubyte), ("base_mods", ctypes.c_ubyte),
                ("latched_mods", ctypes.c_ubyte), ("locked_mods", ctypes.c_ubyte),
                ("compat_state", ctypes.c_ubyte), ("grab_mods", ctypes.c_ubyte),
                ("compat_grab_mods", ctypes.c_ubyte), ("lookup_mods", ctypes.c_ubyte),
                ("compat_lookup_mods", ctypes.c_ubyte), ("ptr_buttons", ctypes.c_ushort)]


X.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(XkbState)]
CORE = 0x100
LOCK = 1 << 1

dpy = X.XOpenDisplay(None)
if not dpy:
    sys.exit("xkbstate: no display")
cmd = sys.argv[1:]
if cmd[:1] == ["group"]:
    X.XkbLockGroup(dpy, CORE, int(cmd[1]))
elif cmd[:1] == ["key"]:
    XTST = ctypes.CDLL("libXtst.so.6")
    XTST.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    XTST.XTestFakeKeyEvent(dpy, int(cmd[1]), 1 if cmd[2] == "down" else 0, 0)
elif cmd[:1] == ["caps"]:
    X.XkbLockModifiers(dpy, CORE, LOCK, LOCK if cmd[1] == "on" else 0)
else:
    st = XkbState()
    X.XkbGetState(dpy, CORE, ctypes.byref(st))
    print(f"group={st.locked_group} locked={st.locked_mods:#x} base={st.base_mods:#x}")
X.XSync(dpy, 0)
X.XCloseDisplay(dpy)

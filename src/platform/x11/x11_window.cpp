// The core's headers come before Xlib's, whose macros (None, Status) clash.

#include "platform/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <vector>

namespace gt::x11 {

namespace {

// The states the window has now (_NET_WM_STATE); none where it has no such
// property.
std::vector<Atom> windowStates(Display* dpy, Window window) {
    // An empty result covers a failed read and a property of the wrong format as well, so callers
    // cannot tell these from a window with no states.
    std::vector<Atom> states;
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    // The length 64 counts 32-bit units, so at most 64 atoms are read. Success alone proves
    // little: Xlib also returns it for a property that does not exist, with format 0, hence the
    // test of format before the data is used.
    if (XGetWindowProperty(dpy, window, XInternAtom(dpy, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                           &n, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands format 32 items over as an array of C longs, 8 bytes each on 64-bit Linux, so
        // they are read as Atom and not as 32-bit integers.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        states.assign(atoms, atoms + n);
    }
    // The buffer is ours to free, even when its format was refused; states holds its own copy.
    if (data) XFree(data);
    return states;
}

}  // namespace

bool X11Cursor::GetCursorPos(PointApi& p) {
    Display* dpy = display_.get();
    if (!dpy) return false;
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    // XQueryPointer returns False when the pointer is on another X screen; p is then left as the
    // caller had it.
    if (!XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &mask)) return false;
    const auto now = std::chrono::steady_clock::now();
    // The monitor layout is asked for at most about once a second, while the pointer is asked for
    // at each call. The flag forces the first lookup whatever originAt_ holds.
    if (!originKnown_ || now - originAt_ > std::chrono::seconds(1)) {
        origin_ = primaryOrigin(dpy);
        originKnown_ = true;
        originAt_ = now;
    }
    // With the primary monitor at x 1920, a pointer at root x 100 gives -1820.
    p.x = rx - origin_.x;
    p.y = ry - origin_.y;
    return true;
}

// The top-left corner of the primary monitor in root-window coordinates:
// the monitor RandR marks primary, else the first one, else the root's
// corner. A monitor plugged in or moved is seen within a second.
PointApi X11Cursor::primaryOrigin(Display* dpy) {
    PointApi o;
    int event = 0, error = 0, major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5, so a server with 1.4 has to leave here, before that call.
    if (!XRRQueryExtension(dpy, &event, &error) || !XRRQueryVersion(dpy, &major, &minor) || (major == 1 && minor < 5))
        return o;
    int n = 0;
    XRRMonitorInfo* m = XRRGetMonitors(dpy, DefaultRootWindow(dpy), True, &n);
    if (!m) return o;
    // Index 0 is the fallback when no monitor is marked primary; -1 stands for an empty list,
    // which must not be indexed but is still freed below.
    int pick = n > 0 ? 0 : -1;
    for (int i = 0; i < n; ++i)
        if (m[i].primary) {
            pick = i;
            break;
        }
    if (pick >= 0) {
        o.x = m[pick].x;
        o.y = m[pick].y;
    }
    XRRFreeMonitors(m);
    return o;
}

void X11TopMost::setTopMost(NativeWindow window, bool topMost) {
    if (window) setAbove(static_cast<unsigned long>(window), topMost);
}

void X11TopMost::setAbove(unsigned long window, bool above) {
    Display* dpy = display_.get();
    if (!dpy || !window) return;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(dpy, "_NET_WM_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = above ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
    ev.xclient.data.l[1] = static_cast<long>(XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False));
    ev.xclient.data.l[2] = 0;
    ev.xclient.data.l[3] = 1;  // a normal application
    // The state of a mapped window is the window manager's to change, so this is a request sent to
    // the root window, where the two masks make it reach the window manager.
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    // XSendEvent only queues the request in Xlib's buffer; without the flush it could sit there
    // until some later call.
    XFlush(dpy);
}

void setWindowRole(Display* dpy, unsigned long window, WindowRole role) {
    if (!dpy || !window) return;
    const char* typeName =
        role.kind == WindowKind::Splash ? "_NET_WM_WINDOW_TYPE_SPLASH" : "_NET_WM_WINDOW_TYPE_NORMAL";
    // The window's own kind first, then the one every window manager knows.
    Atom types[2] = {XInternAtom(dpy, typeName, False), XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_NORMAL", False)};
    // A splash window gets two atoms, splash then normal. For a normal window both entries are the
    // same atom, so only one is written.
    XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(types), types[0] == types[1] ? 1 : 2);
    XDeleteProperty(dpy, window, XA_WM_TRANSIENT_FOR);
    // The states: the toolkit adds its own to these when it maps the window.
    const Atom netState = XInternAtom(dpy, "_NET_WM_STATE", False);
    const Atom skip[2] = {XInternAtom(dpy, "_NET_WM_STATE_SKIP_TASKBAR", False),
                          XInternAtom(dpy, "_NET_WM_STATE_SKIP_PAGER", False)};
    std::vector<Atom> states = windowStates(dpy, window);
    // Both atoms are taken out first, so repeated calls add no duplicates and a role without
    // skipTaskbar clears them. With skipTaskbar, a list of ABOVE and SKIP_TASKBAR becomes ABOVE,
    // SKIP_TASKBAR, SKIP_PAGER.
    std::erase_if(states, [&skip](Atom a) { return a == skip[0] || a == skip[1]; });
    if (role.skipTaskbar) states.insert(states.end(), skip, skip + 2);
    // This replaces the whole property, so states set by others survive only because they were
    // read above.
    XChangeProperty(dpy, window, netState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
    XFlush(dpy);
}

void unshade(Display* dpy, unsigned long window) {
    if (!dpy || !window) return;
    const Atom netState = XInternAtom(dpy, "_NET_WM_STATE", False);
    const Atom shaded = XInternAtom(dpy, "_NET_WM_STATE_SHADED", False);
    const std::vector<Atom> states = windowStates(dpy, window);
    // No request goes out for a window that is not rolled up.
    if (std::find(states.begin(), states.end(), shaded) == states.end()) return;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = netState;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 0;  // _NET_WM_STATE_REMOVE
    ev.xclient.data.l[1] = static_cast<long>(shaded);
    ev.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(dpy);
}

void activateWindow(Display* dpy, unsigned long window, unsigned long timestamp) {
    if (!dpy || !window) return;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 2;  // from a pager: the user's own choice
    ev.xclient.data.l[1] = static_cast<long>(timestamp);
    // This field names the requester's own active window; 0 means none.
    ev.xclient.data.l[2] = 0;
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(dpy);
}

bool managed(Display* dpy, unsigned long window) {
    if (!dpy || !window) return false;
    const Atom list = XInternAtom(dpy, "_NET_CLIENT_LIST", False);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // The list is kept on the root window. If it is absent or cannot be read the answer is false,
    // the same as for a window that was let go.
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), list, 0, 4096, False, XA_WINDOW, &type, &format, &n, &after,
                           &data) == Success &&
        data && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        found = std::find(ids, ids + n, window) != ids + n;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace gt::x11

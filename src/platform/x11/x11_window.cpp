// The core's headers come before Xlib's, whose macros (None, Status) clash.

#include "platform/x11/x11_window.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace gt::x11 {

bool X11Cursor::GetCursorPos(PointApi& p) {
    Display* dpy = display_.get();
    if (!dpy) return false;
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &mask))
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (!originKnown_ || now - originAt_ > std::chrono::seconds(1)) {
        origin_ = primaryOrigin(dpy);
        originKnown_ = true;
        originAt_ = now;
    }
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
    if (!XRRQueryExtension(dpy, &event, &error) || !XRRQueryVersion(dpy, &major, &minor) ||
        (major == 1 && minor < 5))
        return o;
    int n = 0;
    XRRMonitorInfo* m = XRRGetMonitors(dpy, DefaultRootWindow(dpy), True, &n);
    if (!m) return o;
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
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(dpy);
}

}  // namespace gt::x11

// Returns once the window manager has handled everything the X server sent it
// before this started: it asks for the frame extents of a window of its own,
// never mapped (_NET_REQUEST_FRAME_EXTENTS), and waits for the window
// manager's answer (_NET_FRAME_EXTENTS set on it). Nothing is shown and the
// focus does not move.
//
//   wm_settled [milliseconds]      at most that long (5000)
//
// Exit status 0 answered, 1 not answered in time, 2 no display.
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const long limitMs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 5000;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "wm_settled: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(dpy);
    const Window w = XCreateSimpleWindow(dpy, root, 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(dpy, w, PropertyChangeMask);
    const Atom extents = XInternAtom(dpy, "_NET_FRAME_EXTENTS", False);

    XEvent req{};
    req.xclient.type = ClientMessage;
    req.xclient.window = w;
    req.xclient.message_type = XInternAtom(dpy, "_NET_REQUEST_FRAME_EXTENTS", False);
    req.xclient.format = 32;
    XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &req);
    XFlush(dpy);

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == PropertyNotify && e.xproperty.atom == extents) {
                XCloseDisplay(dpy);
                return 0;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
    std::fprintf(stderr, "wm_settled: no answer from the window manager in %ld ms\n", limitMs);
    XCloseDisplay(dpy);
    return 1;
}

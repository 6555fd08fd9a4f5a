// The end-to-end tests' sink: a plain X11 window that takes the keyboard
// focus and logs everything it receives.
//
//   x11_sink <events.log> <typed.bin>
//
// events.log gets one line per key event ("press F1", "release Return");
// typed.bin gets the characters that the key presses type, byte for byte
// (Return as CR), so a test can compare it with what should have been typed.
// The window's id is printed on stdout once it is mapped.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: x11_sink <events.log> <typed.bin>\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "x11_sink: no display\n");
        return 1;
    }
    std::FILE* events = std::fopen(argv[1], "a");
    std::FILE* typed = std::fopen(argv[2], "ab");
    if (!events || !typed) return 1;

    const int screen = DefaultScreen(dpy);
    Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 300, 300, 360, 160, 1,
                                   BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    XStoreName(dpy, w, "gt-sink");
    XSelectInput(dpy, w, KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(dpy, w, &hints);
    XMapWindow(dpy, w);

    for (;;) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        switch (ev.type) {
            case MapNotify:
                XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
                std::printf("0x%lx\n", w);
                std::fflush(stdout);
                break;
            case MappingNotify:
                XRefreshKeyboardMapping(&ev.xmapping);
                break;
            case FocusIn:
                std::fprintf(events, "focus-in\n");
                std::fflush(events);
                break;
            case FocusOut:
                std::fprintf(events, "focus-out\n");
                std::fflush(events);
                break;
            case KeyPress:
            case KeyRelease: {
                char buf[32] = {};
                KeySym ks = NoSymbol;
                const int n = XLookupString(&ev.xkey, buf, sizeof buf, &ks, nullptr);
                const char* name = XKeysymToString(ks);
                std::fprintf(events, "%s %s", ev.type == KeyPress ? "press" : "release", name ? name : "?");
                if (ev.type == KeyPress && n > 0) {
                    std::fprintf(events, " =");
                    for (int i = 0; i < n; ++i) std::fprintf(events, " %02x", static_cast<unsigned char>(buf[i]));
                    std::fwrite(buf, 1, static_cast<std::size_t>(n), typed);
                    std::fflush(typed);
                }
                std::fprintf(events, "\n");
                std::fflush(events);
                break;
            }
            default:
                break;
        }
    }
}

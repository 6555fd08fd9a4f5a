#include "platform/x11/x11_display.h"

#include <X11/Xlib.h>

namespace gt::x11 {

X11Display::X11Display() : dpy_(XOpenDisplay(nullptr)) {}

X11Display::~X11Display() {
    if (dpy_) XCloseDisplay(dpy_);
}

int X11Display::fd() const { return dpy_ ? ConnectionNumber(dpy_) : -1; }

}  // namespace gt::x11

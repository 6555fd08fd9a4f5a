// One connection to the X server, owned for the whole run.
#pragma once

// Xlib stays out of this header: its macros (None, Status, Bool) clash with
// other code.
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace gt::x11 {

class X11Display {
public:
    // Opens the display named by the environment; ok() tells whether it worked.
    X11Display();
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    bool ok() const { return dpy_ != nullptr; }
    _XDisplay* get() const { return dpy_; }
    int fd() const;

private:
    _XDisplay* dpy_ = nullptr;
};

}  // namespace gt::x11

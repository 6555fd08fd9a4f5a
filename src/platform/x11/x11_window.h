// Cursor position and the top-most band, on an X11 connection.
#pragma once

#include <chrono>

#include "platform/api/cursor.h"
#include "platform/api/top_most.h"
#include "platform/x11/x11_display.h"

namespace gt::x11 {

// The pointer relative to the primary monitor's top-left corner (RandR),
// negative on a monitor left of or above it.
class X11Cursor final : public CursorPosition {
public:
    explicit X11Cursor(const X11Display& d) : display_(d) {}
    bool GetCursorPos(PointApi& p) override;

private:
    static PointApi primaryOrigin(_XDisplay* dpy);

    const X11Display& display_;
    PointApi origin_;
    bool originKnown_ = false;
    std::chrono::steady_clock::time_point originAt_;
};

// Uses the window handle that the renderer gave the form (its X window) and
// asks the window manager for _NET_WM_STATE_ABOVE: the window keeps its place
// and size.
class X11TopMost final : public TopMost {
public:
    explicit X11TopMost(const X11Display& d) : display_(d) {}
    void setTopMost(NativeWindow window, bool topMost) override;
    // The same for a window given by its X id.
    void setAbove(unsigned long window, bool above);

private:
    const X11Display& display_;
};

// How the window manager is to take one of our top-level windows: an
// ordinary window of its own (no WM_TRANSIENT_FOR, so each window manager
// places and stacks it as any other), of the kind and with the states that
// its design gives. Written on the unmapped window before each map: the
// window manager drops _NET_WM_STATE when a window is withdrawn.
enum class WindowKind { Normal, Splash };
struct WindowRole {
    WindowKind kind = WindowKind::Normal;
    bool skipTaskbar = false;  // also kept off pagers
};
void setWindowRole(_XDisplay* dpy, unsigned long window, WindowRole role);

// Asks the window manager to unroll `window` if the user rolled it up
// (_NET_WM_STATE_SHADED), as a way back restores a minimised window.
void unshade(_XDisplay* dpy, unsigned long window);

// Asks the window manager to make `window` the active one, as a pager does
// when the user picks a window: a window manager that keeps programs from
// taking the focus by themselves lets it through, since the program gives
// it back to where the user just was (one of our windows closed).
void activateWindow(_XDisplay* dpy, unsigned long window, unsigned long timestamp);

// True while the window manager still lists `window` among the windows it
// manages (_NET_CLIENT_LIST). A window manager moves the focus on from a
// window it lets go of; until then a request for another window's focus can
// be undone by that move.
bool managed(_XDisplay* dpy, unsigned long window);

}  // namespace gt::x11

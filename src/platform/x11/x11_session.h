// What the Linux program checks about its desktop before the toolkit starts:
// an X display it can open, one running copy per user and display, and a
// session bus it may use without starting one of its own.
#pragma once

#include <functional>
#include <string>

#include "platform/x11/x11_display.h"

namespace gt::x11 {

// Why the program cannot start, as one plain Spanish sentence for the user;
// empty when the display named by DISPLAY can be opened.
std::string displayProblem();

// The X extensions the hotkey macro needs and this server lacks, in a few
// Spanish words for the macro window; empty when all are there.
std::string missingInputExtensions(_XDisplay* dpy);

// Without a session bus address the D-Bus library would start a bus daemon
// of its own ("autolaunch") that outlives the program. Sets the address to
// the bus an earlier autolaunch left on this display, if any, and otherwise
// to "disabled:", so that none is ever started. A set address is left alone.
void settleSessionBus(_XDisplay* dpy);

// One running copy per user and X display: a lock on a file in a folder of
// the user's own (see runtimeFolder in the .cpp), held for the whole run (the kernel lets go of it when the
// process ends, however it ends), and an X selection owned by a window of
// ours, through which a later start asks this copy to show its main window
// (the selection goes with the connection).
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the only copy, or when no lock can be had at all (the
    // program then runs as before rather than not at all).
    bool first() const { return first_; }

    // For a later copy: asks the first one to show its main window, waiting
    // up to `waitMs` for it to finish starting. False when no copy of ours
    // owns the selection on this display (the lock's holder is then not on
    // this X server, or long gone from it): this copy runs after all.
    bool askFirstToShow(int waitMs);

    // For the copy that runs: owns the selection at once, before the toolkit
    // starts, so a later start finds it; requests wait in the connection
    // until the front end watches fd() and calls processEvents(), which runs
    // `onShow` for each.
    bool claim();
    void setOnShow(std::function<void()> onShow) { onShow_ = std::move(onShow); }
    int fd() const { return display_.fd(); }
    void processEvents();

    // Where the lock is kept (for messages and tests).
    const std::string& lockPath() const { return lockPath_; }

private:
    X11Display display_;
    int lockFd_ = -1;
    bool first_ = true;
    bool locked_ = false;  // this copy holds the lock, on the file the folder names
    std::string lockPath_;
    unsigned long selection_ = 0, showAtom_ = 0, window_ = 0;
    std::function<void()> onShow_;
};

}  // namespace gt::x11

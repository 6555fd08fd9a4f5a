// The Windows front end's message loop.
#pragma once

#include "runtime/app.h"
#include "ui/win32/renderer.h"

namespace gt::win32 {

// Dispatches messages and runs the core's timers when they are due, until the
// program has ended.
//
// SetTimer never ticks faster than about every 10 ms, too slow for the 1 ms
// timers of the splash and the key poll. The loop therefore sleeps in
// MsgWaitForMultipleObjectsEx until the next timer is due or a message comes,
// with the system's timer resolution raised to 1 ms while a timer is due
// within a few milliseconds (and only then, to spare the battery).
void runMessageLoop(App& app, Win32Renderer& renderer);

}  // namespace gt::win32

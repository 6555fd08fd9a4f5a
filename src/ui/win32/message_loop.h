// The Windows front end's message loop.
#pragma once

#include "runtime/app.h"
#include "ui/win32/renderer.h"

namespace gt::win32 {

// Dispatches messages and runs the core's timers when they are due (through
// the renderer's TimerPump), until the program has ended.
void runMessageLoop(App& app, Win32Renderer& renderer);

}  // namespace gt::win32

// The Windows front end's message loop.
#pragma once

#include "runtime/app.h"
#include "ui/win32/renderer.h"

namespace gt::win32 {

// Told how long the handling of one message (`message`), or one run of the
// due timers (`message` 0), held up the loop: the test build's trace.
using LoopTimer = void (*)(unsigned message, double ms);

// Dispatches messages and runs the core's timers when they are due (through
// the renderer's TimerPump), until the program has ended.
void runMessageLoop(App& app, Win32Renderer& renderer, LoopTimer timed = nullptr);

}  // namespace gt::win32

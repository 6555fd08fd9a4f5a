#include "ui/win32/message_loop.h"

#include "ui/win32/timer_pump.h"

namespace gt::win32 {

namespace {

// Runs `fn`, telling `timed` how long it took.
template <class F>
void timedRun(LoopTimer timed, unsigned message, F&& fn) {
    if (!timed) return fn();
    LARGE_INTEGER t0, t1, freq;
    QueryPerformanceCounter(&t0);
    fn();
    QueryPerformanceCounter(&t1);
    QueryPerformanceFrequency(&freq);
    timed(message, 1000.0 * static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(freq.QuadPart));
}

}  // namespace

void runMessageLoop(App& app, Win32Renderer& renderer, LoopTimer timed) {
    TimerPump& timers = renderer.timers();
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return;
            timedRun(timed, msg.message, [&] {
                if (renderer.preTranslate(msg)) return;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            });
        }
        if (app.ended()) return;
        timedRun(timed, 0, [&] { timers.runNow(); });
        if (app.ended()) return;

        const DWORD timeout = timers.rearm();
        if (timeout == 0) continue;  // due already
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace gt::win32

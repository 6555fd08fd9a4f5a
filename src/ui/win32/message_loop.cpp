#include "ui/win32/message_loop.h"

#include "ui/win32/timer_pump.h"

namespace gt::win32 {

void runMessageLoop(App& app, Win32Renderer& renderer) {
    TimerPump& timers = renderer.timers();
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return;
            if (renderer.preTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (app.ended()) return;
        timers.runNow();
        if (app.ended()) return;

        const DWORD timeout = timers.rearm();
        if (timeout == 0) continue;  // due already
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace gt::win32

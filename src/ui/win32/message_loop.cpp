#include "ui/win32/message_loop.h"

#include <mmsystem.h>

#include <chrono>

namespace gt::win32 {

namespace {

// Raises the timer resolution to 1 ms while held.
class FineTimer {
public:
    ~FineTimer() { set(false); }
    void set(bool on) {
        if (on == on_) return;
        on_ = on;
        if (on)
            timeBeginPeriod(1);
        else
            timeEndPeriod(1);
    }

private:
    bool on_ = false;
};

constexpr auto kFineBelow = std::chrono::milliseconds(20);

}  // namespace

void runMessageLoop(App& app, Win32Renderer& renderer) {
    FineTimer fine;
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return;
            if (renderer.preTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (app.ended()) return;
        renderer.runTimers();
        if (app.ended()) return;

        DWORD timeout = INFINITE;
        const std::optional<TimePoint> due = app.nextDue();
        if (due) {
            const auto left = *due - app.clock().now();
            if (left <= Duration::zero()) continue;
            // Round up: waking early would only spin.
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            timeout = ms > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<DWORD>(ms);
            fine.set(left < kFineBelow);
        } else {
            fine.set(false);
        }
        // While any timer runs, a coarse system timer keeps it going inside
        // modal loops (a message box, a window being moved).
        renderer.setModalBackup(due.has_value());
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace gt::win32

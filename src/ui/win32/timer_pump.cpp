#include "ui/win32/timer_pump.h"

#include <mmsystem.h>

#include <chrono>

namespace gt::win32 {

namespace {
constexpr UINT_PTR kBackupTimer = 1;
constexpr auto kFineBelow = std::chrono::milliseconds(20);
}  // namespace

TimerPump::TimerPump(App& app, const Clock& clock, HWND backupWindow)
    : app_(app), clock_(clock), window_(backupWindow) {}

TimerPump::~TimerPump() {
    setBackup(false);
    setFine(false);
}

void TimerPump::runNow() {
    if (running_ || app_.ended()) return;
    running_ = true;
    app_.runDueTimers();
    running_ = false;
}

DWORD TimerPump::rearm() {
    DWORD timeout = INFINITE;
    const std::optional<TimePoint> due = app_.nextDue();
    if (due) {
        const auto left = *due - clock_.now();
        if (left <= Duration::zero()) return 0;
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        timeout = ms > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<DWORD>(ms);
        setFine(left < kFineBelow);
    } else {
        setFine(false);
    }
    // While any timer runs, a coarse system timer keeps it going inside
    // modal loops.
    setBackup(due.has_value());
    return timeout;
}

bool TimerPump::backupTick(UINT msg, WPARAM wp) {
    if (msg != WM_TIMER || wp != kBackupTimer) return false;
    runNow();
    return true;
}

void TimerPump::setBackup(bool on) {
    if (on == backup_ || !window_) return;
    backup_ = on;
    if (on) SetTimer(window_, kBackupTimer, USER_TIMER_MINIMUM, nullptr);
    else KillTimer(window_, kBackupTimer);
}

void TimerPump::setFine(bool on) {
    if (on == fine_) return;
    fine_ = on;
    if (on) timeBeginPeriod(1);
    else timeEndPeriod(1);
}

}  // namespace gt::win32

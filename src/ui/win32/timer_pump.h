// Drives the core's timers from the Windows message loop: the loop sleeps in
// MsgWaitForMultipleObjectsEx until the next tick is due (rounded up to whole
// milliseconds) or a message comes, so it never waits busily.
//
// SetTimer never ticks faster than about every 10 ms, too slow for the 1 ms
// timers of the splash and the key poll, so it serves only as a backup for
// modal loops (a message box, a window being moved), which do not return to
// our loop. The system's timer resolution is raised to 1 ms while a tick is
// due within a few milliseconds (and only then, to spare the battery).
#pragma once

#include <windows.h>

#include "runtime/app.h"

namespace gt::win32 {

class TimerPump {
public:
    // `backupWindow` receives the backup timer's WM_TIMER (see backupTick).
    TimerPump(App& app, const Clock& clock, HWND backupWindow);
    ~TimerPump();
    TimerPump(const TimerPump&) = delete;
    TimerPump& operator=(const TimerPump&) = delete;

    // Runs the timers that are due now (input has just made one due), unless
    // they are already running further up (a modal loop inside a tick).
    void runNow();
    // Called after every batch of messages: how long the loop may wait, in
    // whole milliseconds rounded up (never early, at most 1 ms late);
    // INFINITE when no timer runs; 0 when a tick is due now (nothing armed).
    // Arms the backup timer and the fine resolution for that wait.
    DWORD rearm();
    // A message of the backup window: true when it was the backup timer's
    // tick, whose due timers have then run.
    bool backupTick(UINT msg, WPARAM wp);

private:
    void setBackup(bool on);
    void setFine(bool on);

    App& app_;
    const Clock& clock_;
    HWND window_;
    bool running_ = false;  // inside runDueTimers
    bool backup_ = false;   // the backup timer is set
    bool fine_ = false;     // the 1 ms resolution is held
};

}  // namespace gt::win32

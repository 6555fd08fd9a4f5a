// Drives the core's timers from Qt's event loop: one precise single-shot
// timer, always armed for the next due tick, so the loop sleeps in between
// (no busy waiting) and wakes within about a millisecond of each tick.
#pragma once

#include <QObject>
#include <QTimer>

#include "runtime/app.h"

namespace gt::qt {

class TimerPump final : public QObject {
public:
    TimerPump(App& app, const Clock& clock);
    // Called after every event: timers may have been enabled, disabled or
    // changed; the program may have ended.
    void rearm();
    // Runs the timers that are due now (input has just made one due), then
    // rearms.
    void runNow() { fire(); }

private:
    void fire();

    App& app_;
    const Clock& clock_;
    QTimer timer_;
};

}  // namespace gt::qt

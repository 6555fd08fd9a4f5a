#include "ui/qt/event_loop.h"

#include <QCoreApplication>

namespace gt::qt {

TimerPump::TimerPump(App& app, const Clock& clock) : app_(app), clock_(clock) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

void TimerPump::fire() {
    app_.runDueTimers();
    rearm();
}

void TimerPump::rearm() {
    if (app_.ended()) {
        timer_.stop();
        QCoreApplication::exit(0);
        return;
    }
    const auto due = app_.nextDue();
    if (!due) {
        timer_.stop();
        return;
    }
    const auto wait = *due - clock_.now();
    // Rounded up to whole milliseconds: never early, at most 1 ms late.
    const long long ms = wait.count() <= 0 ? 0 : (wait.count() + 999) / 1000;
    timer_.start(static_cast<int>(std::min<long long>(ms, 24LL * 3600 * 1000)));
}

}  // namespace gt::qt

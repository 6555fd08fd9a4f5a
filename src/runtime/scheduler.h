// The one scheduler that owns every timer of the program.
//
// A timer's ticks sit on a grid: start + n * interval, where start is the
// moment it was last enabled (or its interval changed). A tick that is run
// late fires once; the periods it missed are skipped, never made up, and the
// next due time is the next grid point after "now". So nothing drifts, and a
// busy machine never causes a burst of catch-up ticks.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/clock.h"

namespace gt {

class Scheduler {
public:
    using TimerId = std::uint64_t;
    using Callback = std::function<void()>;

    explicit Scheduler(const Clock& clock) : clock_(clock) {}

    // Registers a timer; it starts running when enabled.
    TimerId add(int intervalMs, bool enabled, Callback cb);
    void remove(TimerId id);
    void setEnabled(TimerId id, bool enabled);
    void setInterval(TimerId id, int intervalMs);
    bool enabled(TimerId id) const;
    int interval(TimerId id) const;

    // A held timer keeps running on its grid, but its ticks are skipped and
    // nextDue() leaves it out, so nothing wakes up for it: for ticks that
    // could change nothing until something happens outside the clock.
    // Released, it ticks again from the next grid point not before now; the
    // ticks it was held through are not made up.
    void setHeld(TimerId id, bool held);
    bool held(TimerId id) const;
    // One tick of a held timer: at once when a grid point has passed since
    // its last tick (a late tick, as any other), else at its next grid
    // point, so it never ticks more often than its interval. Then it is held
    // again. Does nothing to a timer that is not held.
    void poke(TimerId id);

    // Earliest due time of any running timer.
    std::optional<TimePoint> nextDue() const;

    // Runs, once each and in due order, every timer whose due time is not
    // after now. A tick may add, remove, enable or disable timers (its own
    // included); timers that become due during the run wait for the next call.
    // Returns the number of ticks run.
    int runDue();

    // While a tick runs: how many of its timer's grid points had passed when
    // it was run - 1 when on time, more when the program was held up and
    // the periods in between were skipped. 1 outside a tick.
    long long periodsDue() const { return periodsDue_; }

    const Clock& clock() const { return clock_; }

private:
    struct Entry {
        TimerId id;
        int intervalMs;
        bool enabled;
        bool held = false;
        bool poked = false;
        TimePoint start;
        TimePoint due;
        Callback cb;
    };
    Entry* find(TimerId id);
    const Entry* find(TimerId id) const;
    void arm(Entry& e);
    static bool ticks(const Entry& e) { return e.enabled && e.intervalMs > 0 && (!e.held || e.poked); }

    const Clock& clock_;
    // A deque keeps entries in place while a tick adds timers; removal during
    // a run only marks the entry (id 0) and the run erases it at its end.
    std::deque<Entry> timers_;
    std::vector<std::pair<TimePoint, TimerId>> due_;  // reused by runDue
    bool running_ = false;
    long long periodsDue_ = 1;
    TimerId nextId_ = 1;
};

// A timer that runs once, `ms` after it is started, on a scheduler's clock:
// started again before then, it waits from the new start; it may be started
// again from its own callback.
class SingleShotTimer {
public:
    SingleShotTimer(Scheduler& scheduler, Scheduler::Callback cb);
    ~SingleShotTimer() { scheduler_.remove(id_); }
    SingleShotTimer(const SingleShotTimer&) = delete;
    SingleShotTimer& operator=(const SingleShotTimer&) = delete;

    // A wait of 0 runs it at the first millisecond, as a grid timer needs one.
    void start(int ms);
    void stop() { scheduler_.setEnabled(id_, false); }
    bool active() const { return scheduler_.enabled(id_); }

private:
    Scheduler& scheduler_;
    Scheduler::TimerId id_;
};

}  // namespace gt

#include "runtime/scheduler.h"

#include <algorithm>

namespace gt {

namespace {
Duration ms(int v) { return std::chrono::milliseconds(v); }
}  // namespace

Scheduler::TimerId Scheduler::add(int intervalMs, bool enabled, Callback cb) {
    Entry e{nextId_++, intervalMs, enabled, false, false, {}, {}, std::move(cb)};
    arm(e);
    timers_.push_back(std::move(e));
    return timers_.back().id;
}

void Scheduler::remove(TimerId id) {
    if (running_) {
        if (Entry* e = find(id)) {
            e->id = 0;
            e->enabled = false;
        }
        return;
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Entry& e) { return e.id == id; }),
                  timers_.end());
}

void Scheduler::setEnabled(TimerId id, bool enabled) {
    Entry* e = find(id);
    if (!e || e->enabled == enabled) return;
    e->enabled = enabled;
    arm(*e);
}

void Scheduler::setInterval(TimerId id, int intervalMs) {
    Entry* e = find(id);
    if (!e) return;
    e->intervalMs = intervalMs;
    arm(*e);
}

bool Scheduler::enabled(TimerId id) const {
    const Entry* e = find(id);
    return e && e->enabled;
}

int Scheduler::interval(TimerId id) const {
    const Entry* e = find(id);
    return e ? e->intervalMs : 0;
}

void Scheduler::setHeld(TimerId id, bool held) {
    Entry* e = find(id);
    if (!e || e->held == held) return;
    e->held = held;
    e->poked = false;
    if (held || e->intervalMs <= 0) return;
    // Back on the grid: the first grid point not before now.
    const TimePoint now = clock_.now();
    if (e->due >= now) return;
    const Duration period = ms(e->intervalMs);
    const auto periods = (now - e->start) / period;
    e->due = e->start + period * periods;
    if (e->due < now) e->due += period;
}

bool Scheduler::held(TimerId id) const {
    const Entry* e = find(id);
    return e && e->held;
}

void Scheduler::poke(TimerId id) {
    // The due time of a held timer stays where its last tick left it: in
    // the past once a grid point has gone by, and then it runs at once.
    if (Entry* e = find(id); e && e->held) e->poked = true;
}

void Scheduler::arm(Entry& e) {
    e.start = clock_.now();
    e.due = e.start + ms(e.intervalMs);
}

std::optional<TimePoint> Scheduler::nextDue() const {
    std::optional<TimePoint> best;
    for (const Entry& e : timers_)
        if (ticks(e) && (!best || e.due < *best)) best = e.due;
    return best;
}

int Scheduler::runDue() {
    if (running_) return 0;  // a tick that runs a nested event loop
    const TimePoint now = clock_.now();
    // Snapshot who is due, in (due, creation) order; ticks may change the set.
    std::vector<std::pair<TimePoint, TimerId>>& due = due_;
    due.clear();
    for (const Entry& e : timers_)
        if (ticks(e) && e.due <= now) due.emplace_back(e.due, e.id);
    if (due.empty()) return 0;
    std::sort(due.begin(), due.end());

    struct Running {
        Scheduler& s;
        explicit Running(Scheduler& sched) : s(sched) { s.running_ = true; }
        ~Running() {
            s.running_ = false;
            s.timers_.erase(
                std::remove_if(s.timers_.begin(), s.timers_.end(), [](const Entry& e) { return e.id == 0; }),
                s.timers_.end());
        }
    } running(*this);
    int ran = 0;
    for (const auto& [when, id] : due) {
        Entry* e = find(id);
        // Removed, stopped or re-armed by an earlier tick of this run.
        if (!e || !ticks(*e) || e->due != when) continue;
        const Duration period = ms(e->intervalMs);
        const auto periods = (now - e->start) / period;  // whole periods elapsed
        const auto dueIndex = (e->due - e->start) / period;
        e->due = e->start + period * (periods + 1);  // next grid point after now
        periodsDue_ = static_cast<long long>(periods - dueIndex) + 1;
        e->poked = false;  // a tick may poke its own timer again
        e->cb();           // stays in place even if the tick removes its own timer
        periodsDue_ = 1;
        ++ran;
    }
    return ran;
}

Scheduler::Entry* Scheduler::find(TimerId id) {
    if (id == 0) return nullptr;
    for (Entry& e : timers_)
        if (e.id == id) return &e;
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(TimerId id) const {
    for (const Entry& e : timers_)
        if (e.id == id) return &e;
    return nullptr;
}

SingleShotTimer::SingleShotTimer(Scheduler& scheduler, Scheduler::Callback cb) : scheduler_(scheduler) {
    id_ = scheduler_.add(1, false, [this, cb = std::move(cb)] {
        // Off before the callback, which may start it again.
        scheduler_.setEnabled(id_, false);
        cb();
    });
}

void SingleShotTimer::start(int ms) {
    // A new interval puts the timer on a new grid from now, running or not.
    scheduler_.setInterval(id_, std::max(ms, 1));
    scheduler_.setEnabled(id_, true);
}

}  // namespace gt

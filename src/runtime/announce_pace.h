// How often a text the program keeps rewriting (the pointer readout) is told
// to screen readers: a screen reader speaks every change of the focused
// object, and a readout rewritten at every pointer move would bury every
// other announcement. The first change is told at once; later ones wait
// until `kGap` has passed since the last one told (under twice a second),
// and only the newest of them is told then. What the box shows is not held back, only the telling.
#pragma once

#include <optional>

#include "runtime/clock.h"

namespace gt {

class AnnouncePace {
public:
    static constexpr Duration kGap = std::chrono::milliseconds(600);

    // A change at `now`: true when it is to be told now; otherwise it waits
    // until dueAt().
    bool changed(TimePoint now) {
        if (!told_ || now - *told_ >= kGap) {
            told_ = now;
            held_ = false;
            return true;
        }
        held_ = true;
        return false;
    }

    // When the change held back is to be told; none when nothing waits.
    std::optional<TimePoint> dueAt() const {
        if (!held_) return std::nullopt;
        return *told_ + kGap;
    }

    // At `now`: whether the change held back is due, and if so it counts as
    // told now.
    bool take(TimePoint now) {
        if (!held_ || now < *told_ + kGap) return false;
        told_ = now;
        held_ = false;
        return true;
    }

private:
    std::optional<TimePoint> told_;
    bool held_ = false;
};

}  // namespace gt

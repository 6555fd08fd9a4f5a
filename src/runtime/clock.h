// Time as the core sees it: a monotonic count of microseconds from an
// arbitrary origin. The front ends hand in a steady clock; tests move a
// virtual one and never read the wall clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace gt {

using Duration = std::chrono::microseconds;
using TimePoint = std::chrono::microseconds;  // since the clock's origin

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class VirtualClock final : public Clock {
public:
    TimePoint now() const override { return now_; }
    void set(TimePoint t) { now_ = t; }
    void advance(Duration d) { now_ += d; }

private:
    TimePoint now_{0};
};

class SteadyClock final : public Clock {
public:
    SteadyClock() : origin_(std::chrono::steady_clock::now()) {}
    TimePoint now() const override {
        return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - origin_);
    }

private:
    std::chrono::steady_clock::time_point origin_;
};

}  // namespace gt

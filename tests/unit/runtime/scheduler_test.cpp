#include <gtest/gtest.h>

#include <vector>

#include "runtime/clock.h"
#include "runtime/scheduler.h"

using namespace gt;
using namespace std::chrono_literals;

namespace {

struct SchedulerTest : ::testing::Test {
    VirtualClock clock;
    Scheduler sched{clock};
    std::vector<std::pair<char, long long>> log;  // (timer, time in ms)

    Scheduler::TimerId add(char name, int interval, bool enabled = true) {
        return sched.add(interval, enabled, [this, name] {
            log.emplace_back(name, std::chrono::duration_cast<std::chrono::milliseconds>(clock.now()).count());
        });
    }
    void stepTo(TimePoint end) {
        while (auto due = sched.nextDue()) {
            if (*due > end) break;
            clock.set(*due);
            sched.runDue();
        }
        clock.set(end);
    }
};

TEST_F(SchedulerTest, TicksSitOnTheGridAndInterleaveInTimeOrder) {
    add('a', 2);
    add('b', 3);
    stepTo(6ms);
    const std::vector<std::pair<char, long long>> want{
        {'a', 2}, {'b', 3}, {'a', 4}, {'a', 6}, {'b', 6}};
    EXPECT_EQ(log, want);
}

TEST_F(SchedulerTest, LateTickFiresOnceAndSkipsMissedPeriods) {
    add('a', 10);
    clock.set(35ms);  // periods due at 10, 20 and 30 all missed
    EXPECT_EQ(sched.runDue(), 1);
    EXPECT_EQ(sched.nextDue(), TimePoint(40ms));  // still on the grid, no drift
    clock.set(41ms);
    EXPECT_EQ(sched.runDue(), 1);
    EXPECT_EQ(sched.nextDue(), TimePoint(50ms));
}

TEST_F(SchedulerTest, DisabledTimersNeverTickAndEnablingRestartsTheGrid) {
    auto id = add('a', 1000, false);
    stepTo(5000ms);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(sched.nextDue());
    clock.set(5300ms);
    sched.setEnabled(id, true);
    stepTo(6300ms);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].second, 6300);
}

TEST_F(SchedulerTest, ATickMayRemoveAnotherDueTimer) {
    Scheduler::TimerId b = 0;
    sched.add(5, true, [&] { sched.remove(b); log.emplace_back('a', 0); });
    b = add('b', 5);
    clock.set(5ms);
    EXPECT_EQ(sched.runDue(), 1);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SchedulerTest, ZeroIntervalNeverTicks) {
    add('a', 0);
    EXPECT_FALSE(sched.nextDue());
}

}  // namespace

namespace {

TEST_F(SchedulerTest, AHeldTimerIsNeitherDueNorRunUntilPoked) {
    auto id = add('a', 1);
    sched.setHeld(id, true);
    EXPECT_FALSE(sched.nextDue());
    clock.set(50ms);
    EXPECT_EQ(sched.runDue(), 0);
    // Grid points went by: the poke runs at once, as a late tick, and the
    // timer is held again after it.
    sched.poke(id);
    EXPECT_EQ(sched.nextDue(), TimePoint(1ms));
    EXPECT_EQ(sched.runDue(), 1);
    EXPECT_FALSE(sched.nextDue());
    // A poke within the same period waits for the next grid point.
    clock.set(50300us);
    sched.poke(id);
    EXPECT_EQ(sched.nextDue(), TimePoint(51ms));
    EXPECT_EQ(sched.runDue(), 0);
    stepTo(60ms);
    const std::vector<std::pair<char, long long>> want{{'a', 50}, {'a', 51}};
    EXPECT_EQ(log, want);
}

TEST_F(SchedulerTest, ReleasedTimerResumesOnItsGridWithoutMakingUpHeldTicks) {
    auto id = add('a', 1000);
    sched.setHeld(id, true);
    stepTo(2300ms);
    sched.setHeld(id, false);
    EXPECT_EQ(sched.nextDue(), TimePoint(3000ms));
    stepTo(4000ms);
    // Released before its due time: that tick comes as it would have.
    sched.setHeld(id, true);
    clock.set(4500ms);
    sched.setHeld(id, false);
    stepTo(5000ms);
    const std::vector<std::pair<char, long long>> want{{'a', 3000}, {'a', 4000}, {'a', 5000}};
    EXPECT_EQ(log, want);
    sched.poke(id);  // not held: no effect
    EXPECT_EQ(sched.nextDue(), TimePoint(6000ms));
}

}  // namespace

namespace {

TEST_F(SchedulerTest, ASingleShotRunsOnceFromItsLatestStartAndMayStartItselfAgain) {
    int restarts = 1;
    SingleShotTimer once(sched, [&] {
        log.emplace_back('s', std::chrono::duration_cast<std::chrono::milliseconds>(clock.now()).count());
        if (restarts-- > 0) once.start(30);
    });
    EXPECT_FALSE(once.active());
    once.start(2020);
    stepTo(1000ms);
    once.start(500);  // waits from the new start, not the first
    stepTo(5000ms);
    EXPECT_FALSE(once.active());
    EXPECT_FALSE(sched.nextDue());

    once.start(0);  // at once: the next millisecond
    stepTo(5010ms);
    once.start(100);
    once.stop();
    stepTo(6000ms);
    const std::vector<std::pair<char, long long>> want{{'s', 1500}, {'s', 1530}, {'s', 5001}};
    EXPECT_EQ(log, want);
}

}  // namespace

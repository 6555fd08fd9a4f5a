#include <gtest/gtest.h>

#include <vector>

#include "shell/clock.h"
#include "shell/scheduler.h"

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

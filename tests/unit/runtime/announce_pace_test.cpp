// A readout rewritten at every pointer move is told under twice a second,
// its newest value last.
#include <gtest/gtest.h>

#include "runtime/announce_pace.h"

using namespace gt;
using namespace std::chrono_literals;

TEST(AnnouncePace, AtMostOneTellingEachHalfSecondAndTheNewestLast) {
    AnnouncePace pace;
    VirtualClock clock;
    int told = 0;
    // A change every 20 ms (the pointer at 50 Hz) for 3 s; the held change
    // is told when it falls due, as the front end's timer does.
    for (int i = 0; i < 150; ++i) {
        if (const auto due = pace.dueAt(); due && *due <= clock.now()) told += pace.take(clock.now());
        told += pace.changed(clock.now());
        clock.advance(20ms);
    }
    const auto due = pace.dueAt();
    ASSERT_TRUE(due);  // the newest change waits and is told in the end
    EXPECT_LE(*due - clock.now(), AnnouncePace::kGap);
    clock.set(*due);
    EXPECT_TRUE(pace.take(clock.now()));
    ++told;
    EXPECT_FALSE(pace.dueAt());
    EXPECT_EQ(told, 5 + 1);  // at 0, 0.6, ... 2.4 s, and the last at 3 s
}

TEST(AnnouncePace, AChangeAfterAQuietSpellIsToldAtOnce) {
    AnnouncePace pace;
    EXPECT_TRUE(pace.changed(TimePoint(0ms)));
    EXPECT_FALSE(pace.changed(TimePoint(100ms)));
    EXPECT_FALSE(pace.take(TimePoint(599ms)));  // not due yet
    EXPECT_TRUE(pace.take(TimePoint(600ms)));
    EXPECT_FALSE(pace.take(TimePoint(2000ms)));  // nothing waits
    EXPECT_TRUE(pace.changed(TimePoint(2000ms)));
    EXPECT_FALSE(pace.dueAt());
}

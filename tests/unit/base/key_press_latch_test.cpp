#include <gtest/gtest.h>

#include <cstdint>

#include "base/key_press_latch.h"

namespace {

TEST(KeyPressLatch, APressIsTheEdgeSinceOurLastAnswerOrOneSeenBetween) {
    struct Case {
        bool down, downAtLastQuery, pressSeen;
        std::uint16_t answer;
        const char* what;
    };
    const Case cases[] = {
        {false, false, false, 0x0000, "up, nothing happened"},
        {true, false, false, 0x8001, "went down since the last query, though nobody saw the press"},
        {true, true, false, 0x8000, "held since the last query"},
        {false, true, false, 0x0000, "released since the last query"},
        {false, false, true, 0x0001, "pressed and released between two queries"},
        {false, true, true, 0x0001, "released, then tapped again between two queries"},
        {true, true, true, 0x8001, "released and pressed again between two queries"},
        {true, false, true, 0x8001, "one press, seen both ways, is one press"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gt::latchedKeyState(c.down, c.downAtLastQuery, c.pressSeen), c.answer) << c.what;
    EXPECT_EQ(gt::keyStateAnswer(true, false), 0x8000);
    EXPECT_EQ(gt::keyStateAnswer(false, true), 0x0001);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/x11/x11_press_rule.h"

namespace {

TEST(X11PressRule, AnswersForEveryStateOfOneKey) {
    struct Case {
        bool down, downBefore, latched, stale;
        std::uint16_t answer;
        const char* what;
    };
    const Case cases[] = {
        {false, false, false, false, 0x0000, "up, nothing happened"},
        {true, false, false, false, 0x8001, "went down since the last query"},
        {true, true, false, false, 0x8000, "held since the last query"},
        {false, true, false, false, 0x0000, "released since the last query"},
        {false, false, true, false, 0x0001, "a tap between two queries"},
        {true, true, true, false, 0x8001, "released and pressed again between two queries"},
        {false, false, true, true, 0x0000, "a tap long before a query: forgotten"},
        {true, true, true, true, 0x8001, "pressed again and still down after a long pause"},
        {true, false, false, true, 0x8001, "down after a long pause, up before it"},
        {true, true, false, true, 0x8000, "held through a long pause"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gt::x11::asyncKeyState(c.down, c.downBefore, c.latched, c.stale), c.answer) << c.what;
}

}  // namespace

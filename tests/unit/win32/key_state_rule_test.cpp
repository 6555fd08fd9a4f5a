#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win32/key_state_rule_win32.h"

namespace {

TEST(Win32KeyStateRule, AnswersForEveryStateOfOneKey) {
    struct Case {
        std::uint16_t raw;  // what the platform answered
        bool wasDown;       // our record of the previous query
        std::uint16_t answer;
        const char* what;
    };
    const Case cases[] = {
        {0x0000, false, 0x0000, "up, nothing happened"},
        {0x8001, false, 0x8001, "went down since the last query"},
        {0x8000, false, 0x8001, "went down, another poller took the platform's bit"},
        {0x8000, true, 0x8000, "held since the last query"},
        {0x8001, true, 0x8000, "held while the auto-repeat sets the platform's bit"},
        {0x0000, true, 0x0000, "released since the last query"},
        {0x0001, false, 0x0001, "a tap between two queries"},
        {0x0001, true, 0x0001, "released, then tapped again between two queries"},
        {0x7FFE, false, 0x0000, "other bits are not passed on"},
        {0xFFFE, true, 0x8000, "other bits are not passed on, key held"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gt::win32::asyncKeyState(c.raw, c.wasDown), c.answer) << c.what;
}

}  // namespace

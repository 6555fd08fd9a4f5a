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

// What Raw Input told of the key since the previous query, beside a
// platform answer that may come from Wine's cache of a key that was up.
TEST(Win32KeyStateRule, TakesWhatRawInputToldFirst) {
    struct Case {
        std::uint16_t raw;
        bool wasDown;
        gt::win32::RawKeyRecord seen;
        std::uint16_t answer;
        const char* what;
    };
    const Case cases[] = {
        {0x0000, false, {true, true}, 0x8001, "pressed: the platform still answers up from its cache"},
        {0x0000, true, {true, false}, 0x8000, "held: the platform still answers up"},
        {0x8000, true, {true, false}, 0x8000, "held, the platform agrees"},
        {0x8001, true, {true, false}, 0x8000, "held through the auto-repeat"},
        {0x0000, true, {false, true}, 0x0001, "released and pressed again, then released, between two queries"},
        {0x8000, true, {true, true}, 0x8001, "released and pressed again between two queries"},
        {0x0000, false, {false, true}, 0x0001, "a tap the platform never saw"},
        {0x8000, false, {false, false}, 0x8001, "a press Raw Input did not tell of: the platform's answer stands"},
        {0x0000, true, {false, false}, 0x0000, "released"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gt::win32::asyncKeyState(c.raw, c.wasDown, c.seen), c.answer) << c.what;
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win32/win32_key_state_rule.h"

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

// Once Raw Input has told of the key, the platform's answer is not looked at.
TEST(Win32KeyStateRule, TakesWhatRawInputToldOverThePlatform) {
    struct Case {
        std::uint16_t raw;
        bool wasDown;
        gt::win32::RawKeyRecord seen;
        std::uint16_t answer;
        const char* what;
    };
    const Case cases[] = {
        {0x0000, false, {true, true, true}, 0x8001, "pressed: the platform still answers up from its cache"},
        {0x0000, true, {true, true, false}, 0x8000, "held: the platform still answers up"},
        {0x8001, true, {true, true, false}, 0x8000, "held through the auto-repeat"},
        {0x8000, true, {true, false, false}, 0x0000, "released: the platform still answers down"},
        {0x8001, false, {true, false, false}, 0x0000, "released: the platform shows the press late"},
        {0x8000, true, {true, true, true}, 0x8001, "released and pressed again between two queries"},
        {0x0000, false, {true, false, true}, 0x0001, "a tap between two queries"},
        {0x8000, false, {false, false, false}, 0x8001, "not told of: the platform's answer stands"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gt::win32::asyncKeyState(c.raw, c.wasDown, c.seen), c.answer) << c.what;
}

// One key through a run of Raw Input events and queries, each query with
// what the platform answers then; every query that reads 0x8001 is a press
// the program acts on.
TEST(Win32KeyRecord, CountsEachPressOnceWhicheverSourceSpeaksFirst) {
    struct Step {
        char kind;               // 'd' raw press, 'u' raw release, 'q' query, 's' Raw Input stopped
        std::uint64_t at;        // ms
        std::uint16_t platform;  // a query: the platform's answer; a press: whether it has the key down
    };
    struct Case {
        std::vector<Step> steps;
        int presses;
        const char* what;
    };
    const Case cases[] = {
        {{{'d', 0, 0}, {'q', 0, 0}, {'u', 12, 0}, {'q', 12, 0}, {'q', 40, 0x8001}, {'q', 80, 0x0001}},
         1, "Wine's platform behind: up at the press, then down after the release"},
        {{{'q', 0, 0x8001}, {'d', 2, 1}, {'q', 2, 0x8000}, {'u', 12, 0}, {'q', 12, 0x8000}, {'q', 60, 0}},
         1, "the platform ahead of a Raw Input press still queued"},
        {{{'d', 0, 0}, {'q', 0, 0}, {'d', 500, 1}, {'q', 500, 0x8001}, {'d', 533, 1}, {'q', 533, 0x8000},
          {'u', 600, 0}, {'q', 600, 0}},
         1, "held through the auto-repeat"},
        {{{'d', 0, 0}, {'q', 0, 0}, {'u', 5, 0}, {'d', 9, 0}, {'q', 9, 0x8000}, {'u', 14, 0}, {'q', 14, 0}},
         2, "released and pressed again: two presses"},
        {{{'d', 0, 0}, {'q', 0, 0}, {'d', 5000, 0}, {'q', 5000, 0x8000}},
         2, "a press whose release went elsewhere"},
        {{{'q', 0, 0x8001}, {'q', 5, 0x8000}, {'u', 9, 0}, {'q', 9, 0}, {'d', 30, 0}, {'q', 30, 0}},
         2, "a key held when Raw Input began, released and pressed again"},
        {{{'d', 0, 0}, {'q', 0, 0}, {'s', 5, 0}, {'q', 6, 0x8000}, {'q', 20, 0}, {'q', 30, 0x8001}},
         2, "Raw Input stopped: the platform decides again"},
    };
    for (const Case& c : cases) {
        gt::win32::KeyRecord key;
        int presses = 0;
        for (const Step& s : c.steps) {
            if (s.kind == 'd' || s.kind == 'u')
                key.rawEvent(s.kind == 'd', s.at, [&] { return s.platform != 0; });
            else if (s.kind == 's')
                key.forget();
            else if (key.query(s.platform) == 0x8001)
                ++presses;
        }
        EXPECT_EQ(presses, c.presses) << c.what;
    }
}

}  // namespace

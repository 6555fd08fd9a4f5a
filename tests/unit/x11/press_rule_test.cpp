#include <gtest/gtest.h>

#include <cstdint>

#include "platform/x11/x11_press_rule.h"
#include "platform/x11/x11_virtual_keys_rule.h"

#include <vector>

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

// The virtual keys the dispatcher asks, as keys of an X keyboard: the
// function keys, and the modifiers that make them the desktop's, whichever
// side (Meta on an Alt key too); Shift is not among those, nor AltGr.
TEST(X11VirtualKeys, NameTheKeysByTheirFirstSymbol) {
    using Syms = std::vector<unsigned long>;
    const struct {
        int vk;
        Syms syms;
    } cases[] = {
        {0x70, {0xffbe}},                          // F1
        {0x7B, {0xffc9}},                          // F12
        {0x11, {0xffe3, 0xffe4}},                  // Control: Control_L, Control_R
        {0x12, {0xffe9, 0xffea, 0xffe7, 0xffe8}},  // Alt: Alt_L, Alt_R, Meta_L, Meta_R
        {0x5B, {0xffeb}},                          // left logo: Super_L
        {0x5C, {0xffec}},                          // right logo: Super_R
        {0x10, {0xffe1, 0xffe2}},                  // Shift
        {0x14, {}},                                // Caps Lock: never asked
    };
    for (const auto& c : cases) {
        const auto got = gt::x11::keysymsOfVirtualKey(c.vk);
        EXPECT_EQ(Syms(got.begin(), got.end()), c.syms) << std::hex << c.vk;
    }
}

}  // namespace

// Typing text into the focused window with XTest.
//
// Each character is looked up in a table built from the keymap of the XTEST
// keyboard over every keycode, group and level, so that the keystrokes are
// the ones the current layout needs ("/" is Shift+7 on a Spanish keyboard).
// The table is rebuilt when the keyboard mapping changes. A character that no
// key types is bound to a spare keycode for the moment: slow, a last resort.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/key_injector.h"
#include "platform/x11/x11_display.h"

namespace gt::x11 {

struct KeyStroke {
    std::uint8_t code = 0;
    int group = 0;
    unsigned mods = 0;  // real modifier mask to hold down
};

class X11KeyInjector final : public KeyInjector {
public:
    X11KeyInjector();  // opens its own connection
    bool ok() const { return display_.ok() && xtest_; }

    void SendKeys(std::string_view text, bool wait) override;

    // The keystroke that types `c` on the current layout, if any key does.
    const KeyStroke* strokeFor(char32_t c);

private:
    void rebuildIfMappingChanged();
    void rebuild();
    int xtestDevice();
    void type(char32_t c, int currentGroup, unsigned currentMods);
    void tap(const KeyStroke& s, int currentGroup, unsigned currentMods);
    std::uint8_t spareFor(char32_t c);

    X11Display display_;
    bool xtest_ = false;
    int xkbEvent_ = -1;
    bool dirty_ = true;
    std::unordered_map<char32_t, KeyStroke> table_;
    std::array<std::uint8_t, 8> modKey_{};  // a keycode that sets each real modifier
    std::uint8_t returnKey_ = 0, tabKey_ = 0, backKey_ = 0, escKey_ = 0;
    std::vector<std::uint8_t> spare_;       // keycodes without any symbol
    std::size_t nextSpare_ = 0;
};

}  // namespace gt::x11

#include "base/virtual_keys.h"

#include <algorithm>
#include <iterator>

namespace gt::vk {

namespace {

// The modifiers a user can hold, in the order they are pressed again.
constexpr std::uint16_t kModifierOrder[] = {kLShift, kRShift, kLControl, kRControl, kLMenu, kRMenu, kLWin, kRWin};

bool extendedKey(std::uint16_t virtualKey) {
    return virtualKey == kRControl || virtualKey == kRMenu || virtualKey == kLWin || virtualKey == kRWin;
}

class Batch {
public:
    explicit Batch(const VirtualKeyLayout& layout) : layout_(layout) {}

    void key(std::uint16_t virtualKey, bool up) {
        out.push_back({virtualKey, layout_.scanCode(virtualKey), up, extendedKey(virtualKey), false});
    }
    void tap(std::uint16_t virtualKey) {
        key(virtualKey, false);
        key(virtualKey, true);
    }
    void unicode(char16_t unit) {
        out.push_back({0, unit, false, false, true});
        out.push_back({0, unit, true, false, true});
    }
    // The key with Shift (1) and AltGr (6) as its shift state asks.
    void chord(std::uint16_t virtualKey, int shiftState) {
        const bool shift = shiftState & 1, altGr = (shiftState & 6) == 6;
        if (shift) key(kShift, false);
        if (altGr) key(kRMenu, false);
        tap(virtualKey);
        if (altGr) key(kRMenu, true);
        if (shift) key(kShift, true);
    }

    void character(char32_t c) {
        if (c > 0xFFFF) {  // outside the basic plane: no layout types it
            const char32_t v = c - 0x10000;
            unicode(static_cast<char16_t>(0xD800 + (v >> 10)));
            unicode(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
            return;
        }
        const char16_t unit = static_cast<char16_t>(c);
        const std::int16_t answer = layout_.keyScan(unit);
        const std::uint16_t virtualKey = static_cast<std::uint16_t>(answer) & 0xFF;
        const int shiftState = (static_cast<std::uint16_t>(answer) >> 8) & 0xFF;
        // Plain, Shift, AltGr or Shift+AltGr; a character the layout puts
        // under Control or Alt alone would reach the window as a shortcut.
        const bool usable = shiftState == 0 || shiftState == 1 || shiftState == 6 || shiftState == 7;
        if (answer == -1 || !usable || !typesCharacters(virtualKey, layout_)) {
            unicode(unit);
            return;
        }
        chord(virtualKey, shiftState);
    }

    // Control + the key that types `letter`. Where no key of the layout
    // types it (a Cyrillic or Greek layout), the key named after the letter:
    // Windows layouts give the letter keys their Latin virtual keys. Where
    // even that key types no control code with Control, the code goes as a
    // packet.
    void control(char32_t letter) {
        std::uint16_t virtualKey = static_cast<std::uint16_t>(U'A' + (letter - U'a'));
        const std::int16_t answer = layout_.keyScan(static_cast<char16_t>(letter));
        const std::uint16_t found = static_cast<std::uint16_t>(answer) & 0xFF;
        const int shiftState = (static_cast<std::uint16_t>(answer) >> 8) & 0xFF;
        if (answer != -1 && (shiftState & 6) == 0 && typesCharacters(found, layout_)) virtualKey = found;
        const char16_t code = static_cast<char16_t>(letter - U'a' + 1);
        if (layout_.typedWithControl(virtualKey) != code) {
            unicode(code);
            return;
        }
        key(kControl, false);
        tap(virtualKey);
        key(kControl, true);
    }

    std::vector<KeyEvent> out;

private:
    const VirtualKeyLayout& layout_;
};

}  // namespace

bool typesCharacters(std::uint16_t virtualKey, const VirtualKeyLayout& layout) {
    const bool mainBlock = virtualKey == kSpace || (virtualKey >= '0' && virtualKey <= '9') ||
                           (virtualKey >= 'A' && virtualKey <= 'Z') ||
                           (virtualKey >= 0xBA && virtualKey <= 0xC2) ||  // OEM 1..3, ABNT
                           (virtualKey >= 0xDB && virtualKey <= 0xDF) ||  // OEM 4..8
                           virtualKey == 0xE2;                            // OEM 102
    return mainBlock && layout.scanCode(virtualKey) != 0;
}

std::vector<KeyEvent> keyEvents(const std::vector<KeyStep>& plan, const VirtualKeyLayout& layout,
                                const HeldKeys& held) {
    if (plan.empty()) return {};
    std::vector<std::uint16_t> mods;
    for (std::uint16_t m : kModifierOrder)
        if (std::find(held.modifiers.begin(), held.modifiers.end(), m) != held.modifiers.end()) mods.push_back(m);
    const bool altOrWin = std::any_of(mods.begin(), mods.end(), [](std::uint16_t m) {
        return m == kLMenu || m == kRMenu || m == kLWin || m == kRWin;
    });

    Batch b(layout);
    // Released with another key in between, Alt and the Windows key open
    // no menu.
    if (altOrWin) b.tap(kMask);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) b.key(*it, true);
    if (held.capsLock) b.tap(kCapital);

    for (const KeyStep& step : plan) {
        switch (step.kind) {
        case KeyStep::Char: b.character(step.ch); break;
        case KeyStep::Enter: b.tap(kReturn); break;
        case KeyStep::Tab: b.tap(kTab); break;
        case KeyStep::Backspace: b.tap(kBack); break;
        case KeyStep::Escape: b.tap(kEscape); break;
        case KeyStep::ControlKey: b.control(step.ch); break;
        }
    }

    if (held.capsLock) b.tap(kCapital);
    for (std::uint16_t m : mods) b.key(m, false);
    if (altOrWin) b.tap(kMask);
    return std::move(b.out);
}

}  // namespace gt::vk

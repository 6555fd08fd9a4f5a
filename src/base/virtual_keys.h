// The key events that carry out a keystroke plan on a Windows keyboard layout.
//
// The Windows injector asks the layout of the focused window which virtual
// key (and Shift, AltGr) types each character, and sends that key with its
// scan code; a character no real key of the layout types goes as a Unicode
// packet. This part knows nothing of the system: the layout's answers come
// through VirtualKeyLayout, so the rule can be tested anywhere with a made-up
// layout.
#pragma once

#include <cstdint>
#include <vector>

#include "base/keystroke_plan.h"

namespace gt::vk {

// The virtual-key codes this part uses (Windows' own numbers).
inline constexpr std::uint16_t kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kMenu = 0x12,
                               kCapital = 0x14, kEscape = 0x1B, kSpace = 0x20, kLWin = 0x5B, kRWin = 0x5C,
                               kLShift = 0xA0, kRShift = 0xA1, kLControl = 0xA2, kRControl = 0xA3, kLMenu = 0xA4,
                               kRMenu = 0xA5,
                               // Assigned to no key: tapped while Alt or Windows is
                               // down so that their release opens no menu.
    kMask = 0xE8;

// What a keyboard layout answers (VkKeyScanExW, MapVirtualKeyExW, ToUnicodeEx).
class VirtualKeyLayout {
public:
    virtual ~VirtualKeyLayout() = default;
    // The virtual key in the low byte and the shift state in the high byte
    // (1 Shift, 2 Control, 4 Alt), or -1 when no key types `unit`.
    virtual std::int16_t keyScan(char16_t unit) const = 0;
    // The scan code of the key, 0 when no key of the layout has it.
    virtual std::uint16_t scanCode(std::uint16_t virtualKey) const = 0;
    // The one character Control + the key types, 0 if none or several.
    virtual char16_t typedWithControl(std::uint16_t virtualKey) const = 0;
};

// The keyboard as the user left it when the text is typed.
struct HeldKeys {
    bool capsLock = false;
    // The modifier keys held down (among kLShift, kRShift, kLControl,
    // kRControl, kLMenu, kRMenu, kLWin, kRWin), in any order.
    std::vector<std::uint16_t> modifiers;
};

// One key event of SendInput: a virtual key with its scan code, or (unicode)
// one UTF-16 unit in `scan`.
struct KeyEvent {
    std::uint16_t virtualKey = 0;
    std::uint16_t scan = 0;
    bool up = false;
    bool extended = false;
    bool unicode = false;

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Whether `virtualKey`, as the layout's answer for a character, is a real
// typing key: one of the main block that has a scan code on this layout.
// Anything else (a key the system made up for a symbol it could not place, a
// function or numeric-pad key) is not trusted with a character.
bool typesCharacters(std::uint16_t virtualKey, const VirtualKeyLayout& layout);

// The whole batch for `plan`: held modifiers released and Caps Lock switched
// off first, the plan's keys, then Caps Lock and the modifiers as they were.
std::vector<KeyEvent> keyEvents(const std::vector<KeyStep>& plan, const VirtualKeyLayout& layout, const HeldKeys& held);

}  // namespace gt::vk

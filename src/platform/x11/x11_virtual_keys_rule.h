// Which keys of an X keyboard a virtual-key code names, by the symbol on
// each key's first level - apart from the X calls, so that it can be checked
// as a table. Keysyms are plain numbers here (X's values).
#pragma once

#include <cstddef>
#include <span>

namespace gt::x11 {

// The keysyms whose keys answer for virtual key `vk`; empty for codes the
// program never asks. Control and Alt name the keys of both sides, as on
// Windows (VK_CONTROL, VK_MENU); an Alt key may show Meta first.
inline std::span<const unsigned long> keysymsOfVirtualKey(int vk) {
    static constexpr unsigned long kFunction[24] = {0xffbe, 0xffbf, 0xffc0, 0xffc1, 0xffc2, 0xffc3, 0xffc4, 0xffc5,
                                                    0xffc6, 0xffc7, 0xffc8, 0xffc9, 0xffca, 0xffcb, 0xffcc, 0xffcd,
                                                    0xffce, 0xffcf, 0xffd0, 0xffd1, 0xffd2, 0xffd3, 0xffd4, 0xffd5};
    static constexpr unsigned long kLetters[26] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
                                                   'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'};
    static constexpr unsigned long kDigits[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    static constexpr unsigned long kBackSpace[] = {0xff08}, kTab[] = {0xff09}, kReturn[] = {0xff0d},
                                   kShift[] = {0xffe1, 0xffe2}, kControl[] = {0xffe3, 0xffe4},
                                   kAlt[] = {0xffe9, 0xffea, 0xffe7, 0xffe8}, kEscape[] = {0xff1b}, kSpace[] = {0x20},
                                   kLeft[] = {0xff51}, kUp[] = {0xff52}, kRight[] = {0xff53}, kDown[] = {0xff54},
                                   kLeftLogo[] = {0xffeb}, kRightLogo[] = {0xffec}, kShiftL[] = {0xffe1},
                                   kShiftR[] = {0xffe2}, kControlL[] = {0xffe3}, kControlR[] = {0xffe4},
                                   kAltL[] = {0xffe9, 0xffe7}, kAltR[] = {0xffea, 0xffe8};
    if (vk >= 0x70 && vk <= 0x87) return {&kFunction[vk - 0x70], 1};
    if (vk >= 'A' && vk <= 'Z') return {&kLetters[vk - 'A'], 1};
    if (vk >= '0' && vk <= '9') return {&kDigits[vk - '0'], 1};
    switch (vk) {
    case 0x08: return kBackSpace;
    case 0x09: return kTab;
    case 0x0D: return kReturn;
    case 0x10: return kShift;
    case 0x11: return kControl;
    case 0x12: return kAlt;
    case 0x1B: return kEscape;
    case 0x20: return kSpace;
    case 0x25: return kLeft;
    case 0x26: return kUp;
    case 0x27: return kRight;
    case 0x28: return kDown;
    case 0x5B: return kLeftLogo;
    case 0x5C: return kRightLogo;
    case 0xA0: return kShiftL;
    case 0xA1: return kShiftR;
    case 0xA2: return kControlL;
    case 0xA3: return kControlR;
    case 0xA4: return kAltL;
    case 0xA5: return kAltR;
    default: return {};
    }
}

}  // namespace gt::x11

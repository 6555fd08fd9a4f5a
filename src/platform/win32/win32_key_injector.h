// Typing into the focused window on Windows: SendInput with the keystrokes
// of its keyboard layout.
#pragma once

#include "base/virtual_keys.h"
#include "platform/api/key_injector.h"

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace gt::win32 {

// The answers of one keyboard layout (VkKeyScanExW, MapVirtualKeyExW, ToUnicodeEx).
class Win32KeyboardLayout final : public vk::VirtualKeyLayout {
public:
    explicit Win32KeyboardLayout(HKL hkl) : hkl_(hkl) {}
    std::int16_t keyScan(char16_t unit) const override;
    std::uint16_t scanCode(std::uint16_t virtualKey) const override;
    char16_t typedWithControl(std::uint16_t virtualKey) const override;

private:
    HKL hkl_;
};

// Types text into the window that has the keyboard focus with SendInput, one
// text as one batch. The text's keystroke plan is looked up in the keyboard
// layout of the focused window's thread, keys sent with scan codes; only
// characters that layout cannot type go as Unicode packets. Caps Lock and
// the modifiers the user holds are set aside for the batch.
class Win32KeyInjector final : public KeyInjector {
public:
    void SendKeys(std::string_view text, bool wait) override;
    // How many events SendInput took of those asked, and the process that
    // owned the focused window (integrity levels unread: IntegrityCheckedInjector).
    keys::KeyDelivery takeDelivery() override;

    // Caps Lock and the modifier keys held down now.
    static vk::HeldKeys heldKeys();
    // The keystrokes for `text` on layout `hkl` (exposed for the tests).
    static std::vector<INPUT> keystrokes(std::string_view text, HKL hkl, const vk::HeldKeys& held);

private:
    keys::KeyDelivery delivery_;
};

}  // namespace gt::win32

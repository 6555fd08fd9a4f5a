// The Windows implementations of the platform services (key state, keystroke
// injection, cursor, top-most band, notification icon, message box, screen).
// Plain Win32; nothing here knows a window of the program.
#pragma once

#include "platform/api/cursor.h"
#include "platform/api/key_injector.h"
#include "platform/api/key_state.h"
#include "base/virtual_keys.h"
#include "platform/api/message_box.h"
#include "platform/api/notify_icon.h"
#include "platform/win32/wide_win32.h"
#include "platform/win32/window_event_rule_win32.h"
#include "platform/api/screen.h"
#include "platform/api/top_most.h"

#include <windows.h>

#include <array>
#include <string>
#include <cstdint>
#include <string_view>
#include <vector>


namespace gt::win32 {

// GetAsyncKeyState's "pressed since the last query" bit is shared by every
// program that polls the same key, so another poller can take it from us.
// We keep our own record of each key's last seen state and answer by the
// rule in key_state_rule_win32.h.
class KeyStateWin32 final : public KeyState {
public:
    std::uint16_t GetAsyncKeyState(int virtualKey) override;

private:
    std::array<bool, 256> down_{};
};

// The answers of one keyboard layout (VkKeyScanExW, MapVirtualKeyExW, ToUnicodeEx).
class KeyboardLayoutWin32 final : public vk::VirtualKeyLayout {
public:
    explicit KeyboardLayoutWin32(HKL hkl) : hkl_(hkl) {}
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
class KeyInjectorWin32 final : public KeyInjector {
public:
    void SendKeys(std::string_view text, bool wait) override;

    // Caps Lock and the modifier keys held down now.
    static vk::HeldKeys heldKeys();
    // The keystrokes for `text` on layout `hkl` (exposed for the tests).
    static std::vector<INPUT> keystrokes(std::string_view text, HKL hkl, const vk::HeldKeys& held);
};

class CursorWin32 final : public CursorPosition {
public:
    bool GetCursorPos(PointApi& p) override;
};

class TopMostWin32 final : public TopMost {
public:
    void setTopMost(NativeWindow window, bool topMost) override;
};

class ScreenWin32 final : public Screen {
public:
    // 1440 / dpi of the screen, not rounded (7.5 at 192 dpi).
    double TwipsPerPixelX() override;
};

static_assert(kNotifyIconCallback == WM_APP + 0x203 && kMouseMoveMessage == WM_MOUSEMOVE,
              "the window messages the icon and the pointer come with");

class MessageBoxWin32 final : public ModalMessage {
public:
    int MsgBox(std::string_view prompt, int style, std::string_view title) override;
};

// The notification-area icon through Shell_NotifyIconA with the first-version
// record. Icons added are remembered so that they can be added again when the
// task bar restarts, and removed when the program ends. Their events come back
// as kNotifyIconCallback.
class NotifyIconWin32 final : public NotifyIcon {
public:
    ~NotifyIconWin32() override;
    bool ShellNotifyIcon(NotifyMessage message, const NotifyIconData& data) override;

    // After "TaskbarCreated": every icon still registered is added again.
    void readdAll();
    // Removes every icon still registered (the program is ending).
    void removeAll();
    // Whether `hwnd` owns a registered icon.
    bool owns(HWND hwnd) const;

private:
    std::vector<NotifyIconData> icons_;
};

}  // namespace gt::win32

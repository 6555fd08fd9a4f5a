#include "platform/win32/win32_key_injector.h"

#include "base/keystroke_plan.h"

#include <utility>

namespace gt::win32 {

std::int16_t Win32KeyboardLayout::keyScan(char16_t unit) const {
    return VkKeyScanExW(static_cast<wchar_t>(unit), hkl_);
}

std::uint16_t Win32KeyboardLayout::scanCode(std::uint16_t virtualKey) const {
    return static_cast<std::uint16_t>(MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC, hkl_));
}

char16_t Win32KeyboardLayout::typedWithControl(std::uint16_t virtualKey) const {
    BYTE state[256] = {};
    state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
    wchar_t out[4] = {};
    // Flag 4: the query leaves the keyboard state (a pending dead key) alone.
    const int n = ToUnicodeEx(virtualKey, scanCode(virtualKey), state, out, 4, 4, hkl_);
    return n == 1 ? static_cast<char16_t>(out[0]) : 0;
}

vk::HeldKeys Win32KeyInjector::heldKeys() {
    vk::HeldKeys held;
    held.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    for (int m : {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU, VK_LWIN, VK_RWIN})
        if (::GetAsyncKeyState(m) & 0x8000) held.modifiers.push_back(static_cast<std::uint16_t>(m));
    return held;
}

std::vector<INPUT> Win32KeyInjector::keystrokes(std::string_view text, HKL hkl, const vk::HeldKeys& held) {
    std::vector<INPUT> out;
    for (const vk::KeyEvent& e : vk::keyEvents(planKeystrokes(text), Win32KeyboardLayout(hkl), held)) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = e.virtualKey;
        in.ki.wScan = e.scan;
        in.ki.dwFlags = (e.up ? KEYEVENTF_KEYUP : 0) | (e.extended ? KEYEVENTF_EXTENDEDKEY : 0) |
                        (e.unicode ? KEYEVENTF_UNICODE : 0);
        out.push_back(in);
    }
    return out;
}

void Win32KeyInjector::SendKeys(std::string_view text, bool /*wait*/) {
    // The layout of the thread that owns the focused window, not ours.
    HWND fg = GetForegroundWindow();
    DWORD pid = 0;
    const DWORD tid = fg ? GetWindowThreadProcessId(fg, &pid) : 0;
    std::vector<INPUT> in = keystrokes(text, GetKeyboardLayout(tid), heldKeys());
    if (in.empty()) return;
    // One batch: SendInput puts the whole command, with the modifiers the
    // user holds released around it, into the input stream without other
    // input in between, and returns without waiting.
    const UINT taken = SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    delivery_.asked += static_cast<unsigned>(in.size());
    delivery_.injected += taken;
    delivery_.target = pid;
}

keys::KeyDelivery Win32KeyInjector::takeDelivery() { return std::exchange(delivery_, keys::KeyDelivery{}); }

}  // namespace gt::win32

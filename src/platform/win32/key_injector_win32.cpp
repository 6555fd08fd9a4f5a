#include "platform/win32/win32_services.h"

namespace gt::win32 {

namespace {

INPUT key(WORD vk, HKL hkl, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, hkl));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_RMENU || vk == VK_RCONTROL) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return in;
}

void unicode(std::vector<INPUT>& out, wchar_t unit) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wScan = unit;
    in.ki.dwFlags = KEYEVENTF_UNICODE;
    out.push_back(in);
    in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    out.push_back(in);
}

// A key with its modifiers: down in order, then up in reverse.
void chord(std::vector<INPUT>& out, WORD vk, int shiftState, HKL hkl) {
    std::vector<WORD> mods;
    if ((shiftState & 6) == 6) {
        mods.push_back(VK_RMENU);  // AltGr
    } else {
        if (shiftState & 2) mods.push_back(VK_CONTROL);
        if (shiftState & 4) mods.push_back(VK_MENU);
    }
    if (shiftState & 1) mods.insert(mods.begin(), VK_SHIFT);
    for (WORD m : mods) out.push_back(key(m, hkl, false));
    out.push_back(key(vk, hkl, false));
    out.push_back(key(vk, hkl, true));
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) out.push_back(key(*it, hkl, true));
}

}  // namespace

std::vector<INPUT> KeyInjectorWin32::keystrokes(std::string_view text, HKL hkl) {
    std::vector<INPUT> out;
    const std::wstring w = widen(text);
    for (std::size_t i = 0; i < w.size(); ++i) {
        const wchar_t c = w[i];
        if (c == L'\r') {
            chord(out, VK_RETURN, 0, hkl);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {  // outside the basic plane: no layout types it
            unicode(out, c);
            continue;
        }
        // Control characters 1..26 (but for backspace, tab, line feed and
        // carriage return, which are keys of their own) are Control plus the
        // letter, wherever this layout keeps that letter.
        if (c >= 1 && c <= 26 && c != 8 && c != 9 && c != 10) {
            const SHORT r = VkKeyScanExW(static_cast<wchar_t>(L'a' + c - 1), hkl);
            if (r != -1 && LOBYTE(r) != 0xFF) {
                chord(out, LOBYTE(r), 2, hkl);
                continue;
            }
        }
        const SHORT r = VkKeyScanExW(c, hkl);
        if (r == -1 || LOBYTE(r) == 0xFF || (HIBYTE(r) & ~7) != 0) {
            unicode(out, c);
            continue;
        }
        chord(out, LOBYTE(r), HIBYTE(r) & 7, hkl);
    }
    return out;
}

void KeyInjectorWin32::SendKeys(std::string_view text, bool /*wait*/) {
    // The layout of the thread that owns the focused window, not ours.
    HWND fg = GetForegroundWindow();
    const DWORD tid = fg ? GetWindowThreadProcessId(fg, nullptr) : 0;
    HKL hkl = GetKeyboardLayout(tid);
    std::vector<INPUT> in = keystrokes(text, hkl);
    if (in.empty()) return;
    // One batch: SendInput puts the whole command into the input stream
    // without other input in between, and returns without waiting.
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

}  // namespace gt::win32

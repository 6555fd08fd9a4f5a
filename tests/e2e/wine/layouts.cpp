// The Windows injector on a real keyboard layout: every text of both key
// tables, the repeats and the control keys are typed with SendInput into a
// window of this program, which compares the characters it receives, one by
// one, with the text. Also checks how single characters are sent: layout keys
// for the table's characters on Latin layouts, a Unicode packet for what the
// layout cannot type or for a key no keyboard has, Control plus the key of Q
// for code 17. Plain, with Caps Lock on and with Shift held.
//
//   layouts.exe <layout id, e.g. 0000040A> [latin|cyrillic]
//
// Prints one line per check and exits 0 when all pass.
#include "platform/win32/win32_key_injector.h"

#include <cstdio>
#include <string>
#include <vector>

#include "forms/macro/dispatcher.h"
#include "base/keystroke_plan.h"
#include "base/cp1252.h"
#include "base/utf8.h"

using namespace gt;

namespace {

std::u16string g_got;
int g_failed = 0;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHAR || msg == WM_SYSCHAR) {
        g_got.push_back(static_cast<char16_t>(wp));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        const DWORD now = GetTickCount();
        if (static_cast<LONG>(end - now) <= 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    }
}

std::string show(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x20 || c >= 0x7F) out += "<" + std::to_string(static_cast<unsigned>(c)) + ">";
        else out += static_cast<char>(c);
    }
    return out;
}

void check(bool ok, const std::string& what) {
    std::printf("  %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++g_failed;
}

std::u16string utf16(std::string_view utf8) {
    std::u16string out;
    for (char32_t c : utf8::decode(utf8)) {
        if (c > 0xFFFF) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

void send(std::vector<INPUT> in) {
    if (!in.empty()) SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

INPUT keyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// Types `text` as the program does (the held keys read afresh) and compares
// what the window receives.
void types(const std::string& what, std::string_view text, HKL hkl) {
    g_got.clear();
    const std::u16string want = utf16(text);
    send(win32::Win32KeyInjector::keystrokes(text, hkl, win32::Win32KeyInjector::heldKeys()));
    for (int i = 0; i < 60 && g_got.size() < want.size(); ++i) pump(50);
    pump(60);  // anything more that would come
    check(g_got == want, what + ": " + (g_got == want ? show(want) : "want " + show(want) + " got " + show(g_got)));
}

// How the injector sends one character: "key" or "packet".
std::string route(std::string_view text, HKL hkl) {
    bool packet = false, key = false;
    for (const INPUT& in : win32::Win32KeyInjector::keystrokes(text, hkl, {})) {
        if (in.ki.dwFlags & KEYEVENTF_UNICODE) packet = true;
        else if (in.ki.wVk != VK_SHIFT && in.ki.wVk != VK_RMENU && in.ki.wVk != VK_CONTROL) key = true;
    }
    return packet && !key ? "packet" : key && !packet ? "key" : "mixed";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string id = argc > 1 ? argv[1] : "00000409";
    const bool cyrillic = argc > 2 && std::string(argv[2]) == "cyrillic";
    const std::wstring wid(id.begin(), id.end());
    HKL hkl = LoadKeyboardLayoutW(wid.c_str(), KLF_ACTIVATE);
    if (!hkl) {
        std::printf("layout %s cannot be loaded\n", id.c_str());
        return 2;
    }
    ActivateKeyboardLayout(hkl, 0);
    hkl = GetKeyboardLayout(0);

    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GtLayouts";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowW(L"GtLayouts", L"GT Layouts", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                              100, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    for (int i = 0; i < 100 && (GetForegroundWindow() != hwnd || GetFocus() != hwnd); ++i) pump(50);
    if (GetFocus() != hwnd) {
        std::printf("layout %s: the test window did not get the focus\n", id.c_str());
        return 2;
    }
    pump(200);
    std::printf("layout %s (%p)\n", id.c_str(), static_cast<void*>(hkl));

    std::vector<std::string> texts;
    for (const auto& e : macro::kUserKeys)
        if (e.action == macro::KeyAction::Type) texts.emplace_back(e.text);
    for (const auto& e : macro::kGameMasterKeys) texts.emplace_back(e.text);
    texts.emplace_back(macro::kPegarText);
    texts.emplace_back(macro::kOcultarText);
    texts.emplace_back("\n\t\b\x1b");

    for (const std::string& t : texts) types("types", t, hkl);

    // What goes as a key and what as a packet.
    const SHORT slash = VkKeyScanExW(L'/', hkl);
    const bool slashTrusted = slash != -1 && vk::typesCharacters(LOBYTE(slash), win32::Win32KeyboardLayout(hkl));
    char info[96];
    std::snprintf(info, sizeof info, "\"/\" is %s (layout answer 0x%04x)", slashTrusted ? "key" : "packet",
                  static_cast<unsigned short>(slash));
    check(route("/", hkl) == (slashTrusted ? "key" : "packet"), info);
    if (!cyrillic) {
        std::string all;
        for (const std::string& t : texts) all += t;
        check(route(all, hkl) == "key", "every character of the tables is a layout key");
    } else {
        // A packet on Windows; what Wine answers depends on the X keymap
        // it found: either way the letter must arrive.
        std::printf("  info a Latin letter is a %s (layout answer 0x%04x)\n", route("B", hkl).c_str(),
                    static_cast<unsigned short>(VkKeyScanExW(L'B', hkl)));
        types("... and arrives", "B", hkl);
        // A key on Windows; Wine finds no key for any character beyond
        // Latin-1 and sends it as a packet.
        std::printf("  info a Cyrillic letter is a %s\n", route("\xD0\xB1", hkl).c_str());
        types("... and arrives", "\xD0\xB1", hkl);
    }
    const char* absent = cyrillic ? "\xC3\xB1" : "\xD0\xB6";  // n with tilde / zhe
    check(route(absent, hkl) == "packet", "a character the layout lacks is a packet");
    types("... and arrives", absent, hkl);
    types("a character beyond the basic plane arrives", "\xF0\x9F\x98\x80", hkl);
    {
        const auto in = win32::Win32KeyInjector::keystrokes(macro::kPegarText, hkl, {});
        const bool controlQ = in.size() == 4 && in[0].ki.wVk == VK_CONTROL && in[1].ki.wVk == 'Q' &&
                              in[1].ki.wScan != 0 && !(in[1].ki.dwFlags & KEYEVENTF_UNICODE);
        // Where Control + that key types no control code (Wine under a
        // layout without Latin letters), the code goes as a packet.
        const bool packet = in.size() == 2 && (in[0].ki.dwFlags & KEYEVENTF_UNICODE) && in[0].ki.wScan == 17;
        if (cyrillic && packet) std::printf("  info code 17 is a packet here\n");
        check(controlQ || (cyrillic && packet), "code 17 is Control + the Q key");
    }

    // Caps Lock on, then Shift held: the same texts.
    send({keyInput(VK_CAPITAL, false), keyInput(VK_CAPITAL, true)});
    pump(100);
    check((GetKeyState(VK_CAPITAL) & 1) != 0, "Caps Lock is on");
    for (const std::string& t : texts) types("Caps Lock on", t, hkl);
    check((GetKeyState(VK_CAPITAL) & 1) != 0, "... and on after");
    send({keyInput(VK_CAPITAL, false), keyInput(VK_CAPITAL, true)});
    send({keyInput(VK_LSHIFT, false)});
    pump(100);
    for (const std::string& t : texts) types("Shift held", t, hkl);
    check((GetAsyncKeyState(VK_LSHIFT) & 0x8000) != 0, "... and held after");
    send({keyInput(VK_LSHIFT, true)});
    pump(100);

    DestroyWindow(hwnd);
    std::printf("layout %s: %s\n", id.c_str(), g_failed ? "FAILED" : "passed");
    return g_failed ? 1 : 0;
}

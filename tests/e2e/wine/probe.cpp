// The probe of the end-to-end tests: looks at and drives the program's windows
// from outside, as another program on the same desktop can.
//
//   probe wait <caption> <ms>          until a visible window has the caption
//   probe gone <caption> <ms>          until no visible window has it
//   probe info <caption>               "visible=1 client=WxH origin=X,Y style=.. exstyle=.."
//   probe click <caption> <text>       the control captioned <text> reports a click
//   probe post <caption> <msg> <wparam> <lparam>   posts a message (numbers)
//   probe close <caption>              posts WM_CLOSE (the close box)
//   probe text <caption> <n>           text of the n-th text box (UTF-8)
//   probe settext <caption> <n> <text> replaces it as the user's typing would ("\r\n" escapes)
//   probe append <caption> <n> <text>  types it at the end of the text, as one change
//   probe msgbox <title> <ms> [keep|yes|no|cancel]   waits for a message box,
//                                      prints it, presses OK (or that button;
//                                      with "keep": leaves it open)
//   probe focus <caption>              brings the window to the foreground
// Exit status 0 on success, 1 on a failed wait or a missing window.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "probe_text.h"

namespace {

using probe::fail;
using probe::unescape;
using probe::utf8;

std::wstring textOf(HWND h) {
    const int n = static_cast<int>(SendMessageW(h, WM_GETTEXTLENGTH, 0, 0));
    std::wstring t(static_cast<std::size_t>(n) + 1, L'\0');
    SendMessageW(h, WM_GETTEXT, static_cast<WPARAM>(n + 1), reinterpret_cast<LPARAM>(t.data()));
    t.resize(static_cast<std::size_t>(n));
    return t;
}

std::wstring className(HWND h) {
    wchar_t buf[128] = {};
    GetClassNameW(h, buf, 127);
    return buf;
}

struct FindCtx {
    const std::wstring* caption;
    bool visibleOnly;
    HWND found;
};

// Named callbacks: a lambda would not have the CALLBACK convention that the
// 32-bit build needs.
// A window's caption as the system keeps it: for another program's window
// GetWindowText sends it no message, so that a program busy or not reading
// its messages (any on the desktop, not only ours) does not hold the search.
// (GetWindowTextLength may send one: a buffer longer than any caption
// looked for is used instead.)
std::wstring captionOf(HWND h) {
    wchar_t buf[512] = {};
    return std::wstring(buf, static_cast<std::size_t>(GetWindowTextW(h, buf, 512)));
}

BOOL CALLBACK findOne(HWND h, LPARAM lp) {
    auto* c = reinterpret_cast<FindCtx*>(lp);
    if (c->visibleOnly && !IsWindowVisible(h)) return TRUE;
    if (captionOf(h) != *c->caption) return TRUE;
    c->found = h;
    return FALSE;
}

BOOL CALLBACK addChild(HWND h, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
}

HWND find(const std::wstring& caption, bool visibleOnly) {
    FindCtx ctx{&caption, visibleOnly, nullptr};
    EnumWindows(findOne, reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

std::vector<HWND> children(HWND parent) {
    std::vector<HWND> out;
    EnumChildWindows(parent, addChild, reinterpret_cast<LPARAM>(&out));
    return out;
}

HWND nthEdit(HWND top, int n) {
    for (HWND h : children(top))
        if ((_wcsicmp(className(h).c_str(), L"Edit") == 0 || className(h) == L"GmTolvaneText") && n-- == 0) return h;
    return nullptr;
}

}  // namespace

int main() {
    // Told first, so that a caller can tell a probe that failed from one
    // that Wine never started.
    std::fputs("probe: running\n", stderr);
    std::fflush(stderr);
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3) return fail("usage: probe <command> <caption> ...");
    const std::wstring cmd = argv[1], caption = argv[2];
    auto num = [&](int i) { return i < argc ? std::wcstoll(argv[i], nullptr, 0) : 0; };

    if (cmd == L"wait" || cmd == L"gone") {
        const long long ms = num(3);
        for (long long t = 0;; t += 20) {
            const bool there = find(caption, true) != nullptr;
            if (there == (cmd == L"wait")) return 0;
            if (t >= ms) return fail("timeout");
            Sleep(20);
        }
    }
    if (cmd == L"msgbox") {
        const long long ms = num(3);
        for (long long t = 0;; t += 20) {
            HWND box = find(caption, true);
            if (box && className(box) == L"#32770") {
                std::wstring text, buttons;
                int icons = 0;
                for (HWND c : children(box)) {
                    const std::wstring cls = className(c);
                    if (_wcsicmp(cls.c_str(), L"Static") == 0) {
                        if (GetWindowLongW(c, GWL_STYLE) & SS_ICON) {
                            if (SendMessageW(c, STM_GETICON, 0, 0)) ++icons;
                        } else if (!textOf(c).empty()) {
                            text = textOf(c);
                        }
                    } else if (_wcsicmp(cls.c_str(), L"Button") == 0 && IsWindowVisible(c)) {
                        if (!buttons.empty()) buttons += L",";
                        buttons += textOf(c);
                    }
                }
                std::printf("text=%s\nbuttons=%s\nicons=%d\n", utf8(text).c_str(), utf8(buttons).c_str(), icons);
                std::fflush(stdout);
                const std::wstring how = argc < 5 ? L"" : argv[4];
                const int id = how == L"yes" ? IDYES : how == L"no" ? IDNO : how == L"cancel" ? IDCANCEL : IDOK;
                if (how != L"keep") PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
                return 0;
            }
            if (t >= ms) return fail("timeout");
            Sleep(20);
        }
    }

    HWND top = find(caption, false);
    if (!top) return fail("no such window");
    if (cmd == L"info") {
        RECT rc{};
        GetClientRect(top, &rc);
        POINT origin{0, 0};
        ClientToScreen(top, &origin);
        RECT wr{};
        GetWindowRect(top, &wr);
        std::printf("visible=%d client=%ldx%ld origin=%ld,%ld outer=%ld,%ld style=0x%lx exstyle=0x%lx\n",
                    IsWindowVisible(top) ? 1 : 0, rc.right, rc.bottom, origin.x, origin.y, wr.left,
                    wr.top, static_cast<unsigned long>(GetWindowLongW(top, GWL_STYLE)),
                    static_cast<unsigned long>(GetWindowLongW(top, GWL_EXSTYLE)));
        return 0;
    }
    if (cmd == L"click" && argc > 3) {
        for (HWND c : children(top)) {
            // Buttons only: reading a large text box's text would cost the
            // program as much memory again.
            if (_wcsicmp(className(c).c_str(), L"Button") != 0 || textOf(c) != argv[3]) continue;
            PostMessageW(GetParent(c), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), BN_CLICKED),
                         reinterpret_cast<LPARAM>(c));
            return 0;
        }
        return fail("no such control");
    }
    if (cmd == L"post" && argc > 5) {
        PostMessageW(top, static_cast<UINT>(num(3)), static_cast<WPARAM>(num(4)), static_cast<LPARAM>(num(5)));
        return 0;
    }
    if (cmd == L"close") {
        PostMessageW(top, WM_CLOSE, 0, 0);
        return 0;
    }
    if (cmd == L"text" && argc > 3) {
        HWND e = nthEdit(top, static_cast<int>(num(3)));
        if (!e) return fail("no such edit box");
        std::printf("%s\n", utf8(textOf(e)).c_str());
        return 0;
    }
    if (cmd == L"settext" && argc > 4) {
        HWND e = nthEdit(top, static_cast<int>(num(3)));
        if (!e) return fail("no such edit box");
        // Replacing the selection is what typing or pasting does (a
        // multi-line box reports no change for WM_SETTEXT).
        const std::wstring t = unescape(argv[4]);
        SendMessageW(e, EM_SETSEL, 0, -1);
        SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(t.c_str()));
        return 0;
    }
    if (cmd == L"append" && argc > 4) {
        // Typed at the end of the text, as one change.
        HWND e = nthEdit(top, static_cast<int>(num(3)));
        if (!e) return fail("no such edit box");
        const std::wstring t = unescape(argv[4]);
        const LRESULT end = SendMessageW(e, WM_GETTEXTLENGTH, 0, 0);
        SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(end), end);
        SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(t.c_str()));
        return 0;
    }
    if (cmd == L"focus") {
        SetForegroundWindow(top);
        return 0;
    }
    return fail("unknown command");
}

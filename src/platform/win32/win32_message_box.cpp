#include "platform/win32/win32_message_box.h"
#include "platform/win32/win32_wide.h"

namespace gt::win32 {

namespace {

// The box's buttons get the program's own words, whatever the language of
// Windows: a hook of this thread sees the box made, before it shows.
HHOOK buttonsHook = nullptr;

LRESULT CALLBACK nameButtons(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wp);
        wchar_t cls[16] = {};
        if (GetClassNameW(box, cls, 16) && std::wstring_view(cls) == L"#32770") {
            const struct {
                int id;
                const char* text;
            } buttons[] = {{IDYES, kYesText}, {IDNO, kNoText}, {IDCANCEL, kCancelText}};
            for (const auto& b : buttons)
                if (HWND w = GetDlgItem(box, b.id)) SetWindowTextW(w, widen(b.text).c_str());
        }
    }
    return CallNextHookEx(buttonsHook, code, wp, lp);
}

}  // namespace

int Win32MessageBox::MsgBox(std::string_view prompt, int style, std::string_view title) {
    // Modal to the program's active window; OK only and no icon unless the
    // caller asks for more.
    HWND owner = GetActiveWindow();
    UINT flags = static_cast<UINT>(style) | MB_SETFOREGROUND;
    // Above its owner even where that one is kept on top ("Siempre Visible").
    if (owner && (GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST)) flags |= MB_TOPMOST;
    const int buttons = style & vbButtons;
    const bool named = buttons == vbYesNoCancel || buttons == vbYesNo;
    if (named) buttonsHook = SetWindowsHookExW(WH_CBT, nameButtons, nullptr, GetCurrentThreadId());
    const int r = MessageBoxW(owner, widen(prompt).c_str(), widen(title).c_str(), flags);
    if (named && buttonsHook) {
        UnhookWindowsHookEx(buttonsHook);
        buttonsHook = nullptr;
    }
    if (r == 0) return named ? (buttons == vbYesNoCancel ? vbCancel : vbNo) : vbOK;
    return r;
}

}  // namespace gt::win32

#include "platform/win32/message_box_win32.h"
#include "platform/win32/wide_win32.h"

namespace gt::win32 {

int MessageBoxWin32::MsgBox(std::string_view prompt, int style, std::string_view title) {
    // Modal to the program's active window; OK only and no icon unless the
    // caller asks for more.
    HWND owner = GetActiveWindow();
    const int r = MessageBoxW(owner, widen(prompt).c_str(), widen(title).c_str(),
                              static_cast<UINT>(style) | MB_SETFOREGROUND);
    return r == 0 ? vbOK : r;
}

}  // namespace gt::win32

#include "platform/win32/message_box_win32.h"
#include "platform/win32/wide_win32.h"

namespace gt::win32 {

int MessageBoxWin32::MsgBox(std::string_view prompt, int style, std::string_view title) {
    // Modal to the program's active window; OK only and no icon unless the
    // caller asks for more.
    HWND owner = GetActiveWindow();
    UINT flags = static_cast<UINT>(style) | MB_SETFOREGROUND;
    // Above its owner even where that one is kept on top ("Siempre Visible").
    if (owner && (GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST)) flags |= MB_TOPMOST;
    const int r = MessageBoxW(owner, widen(prompt).c_str(), widen(title).c_str(), flags);
    return r == 0 ? vbOK : r;
}

}  // namespace gt::win32

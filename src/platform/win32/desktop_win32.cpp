#include "platform/win32/services_win32.h"

#include "base/twips.h"

namespace gt::win32 {

bool CursorWin32::GetCursorPos(PointApi& p) {
    POINT pt{};
    if (!::GetCursorPos(&pt)) return false;
    p.x = pt.x;
    p.y = pt.y;
    return true;
}

void TopMostWin32::setTopMost(NativeWindow window, bool topMost) {
    HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    SetWindowPos(hwnd, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE);
}

double ScreenWin32::TwipsPerPixelX() {
    HDC dc = GetDC(nullptr);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return twipsPerPixelAt(dpi);
}

int MessageBoxWin32::MsgBox(std::string_view prompt, int style, std::string_view title) {
    // Modal to the program's active window; OK only and no icon unless the
    // caller asks for more.
    HWND owner = GetActiveWindow();
    const int r = MessageBoxW(owner, widen(prompt).c_str(), widen(title).c_str(),
                              static_cast<UINT>(style) | MB_SETFOREGROUND);
    return r == 0 ? vbOK : r;
}

}  // namespace gt::win32

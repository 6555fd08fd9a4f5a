#include "platform/win32/top_most_win32.h"

namespace gt::win32 {

void TopMostWin32::setTopMost(NativeWindow window, bool topMost) {
    HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    SetWindowPos(hwnd, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE);
}

}  // namespace gt::win32

#include "platform/win32/win32_top_most.h"

namespace gt::win32 {

void Win32TopMost::setTopMost(NativeWindow window, bool topMost) {
    HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    SetWindowPos(hwnd, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

}  // namespace gt::win32

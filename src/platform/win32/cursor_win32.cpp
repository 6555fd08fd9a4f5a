#include "platform/win32/cursor_win32.h"

namespace gt::win32 {

bool CursorWin32::GetCursorPos(PointApi& p) {
    POINT pt{};
    if (!::GetCursorPos(&pt)) return false;
    p.x = pt.x;
    p.y = pt.y;
    return true;
}

}  // namespace gt::win32

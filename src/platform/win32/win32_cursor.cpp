/*
 * Asks Windows for the pointer position; on failure p stays untouched.
 */
#include "platform/win32/win32_cursor.h"

namespace gt::win32 {

bool Win32Cursor::GetCursorPos(PointApi& p) {
    POINT pt{};
    if (!::GetCursorPos(&pt)) return false;
    p.x = pt.x;
    p.y = pt.y;
    return true;
}

}  // namespace gt::win32

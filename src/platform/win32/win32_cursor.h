// The pointer position on Windows.
#pragma once

#include "platform/api/cursor.h"

#include <windows.h>

namespace gt::win32 {

class Win32Cursor final : public CursorPosition {
public:
    bool GetCursorPos(PointApi& p) override;
};

}  // namespace gt::win32

// The screen of Windows: its twips per pixel.
#pragma once

#include "platform/api/screen.h"

#include <windows.h>

namespace gt::win32 {

class Win32Screen final : public Screen {
public:
    // 1440 / dpi of the screen, not rounded (7.5 at 192 dpi).
    double TwipsPerPixelX() override;
};

}  // namespace gt::win32

#include "platform/win32/win32_screen.h"

#include "base/twips.h"

namespace gt::win32 {

double Win32Screen::TwipsPerPixelX() {
    HDC dc = GetDC(nullptr);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return twipsPerPixelAt(dpi);
}

}  // namespace gt::win32

#include "platform/win32/screen_win32.h"

#include "base/twips.h"

namespace gt::win32 {

double ScreenWin32::TwipsPerPixelX() {
    HDC dc = GetDC(nullptr);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return twipsPerPixelAt(dpi);
}

}  // namespace gt::win32

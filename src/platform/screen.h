// Facts about the screen.
#pragma once

namespace gt {

class Screen {
public:
    virtual ~Screen() = default;
    // Horizontal twips per pixel: 15 at 96 dpi, 12 at 120 dpi.
    virtual int TwipsPerPixelX() = 0;
};

}  // namespace gt

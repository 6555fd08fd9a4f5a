// Facts about the screen.
#pragma once

namespace gt {

class Screen {
public:
    virtual ~Screen() = default;
    // Horizontal twips per pixel: 15 at 96 dpi, 12 at 120 dpi, 7.5 at 192 dpi
    // (twipsPerPixelAt in base/twips.h). The renderers convert pointer
    // positions with this same factor.
    virtual double TwipsPerPixelX() = 0;
};

}  // namespace gt

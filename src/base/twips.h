// Pixels and twips: one factor for a pointer position and for its decoding.
//
// A screen of `dpi` pixels per inch has 1440 / dpi twips per pixel, not always
// a whole number (7.5 at 192 dpi). Renderers turn pointer positions into twips
// with exactly the factor that the screen service reports, so a position in
// pixels comes back whole when it is divided again.
#pragma once

namespace gt {

constexpr double kTwipsPerInch = 1440.0;

inline double twipsPerPixelAt(double dpi) { return dpi > 0 ? kTwipsPerInch / dpi : 15.0; }

inline float pixelsToTwips(double pixels, double twipsPerPixel) { return static_cast<float>(pixels * twipsPerPixel); }

}  // namespace gt

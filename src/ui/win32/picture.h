// JPEG (and any other format the platform's imaging component reads) to a
// device-independent bitmap, through the Windows Imaging Component.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <string_view>

namespace gt::win32 {

struct Picture {
    HBITMAP bitmap = nullptr;
    int width = 0, height = 0;
};

// Decodes a picture asset once; later calls give the same bitmap. An asset
// that is missing or cannot be decoded gives an empty Picture.
Picture pictureAsset(std::string_view assetName);

// Draws `p` at its natural size with its top-left corner at x, y. At a
// display scaling above 100 % (dpi above 96) the picture grows with the
// window around it, as the system scales a program that leaves scaling to
// it, so that the controls laid over it keep their place on it.
void drawPicture(HDC dc, const Picture& p, int x, int y, int dpi = 96);

}  // namespace gt::win32

// JPEG (and any other format the platform's imaging component reads) to a
// device-independent bitmap, through the Windows Imaging Component.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>

namespace gt::win32 {

struct Picture {
    HBITMAP bitmap = nullptr;
    int width = 0, height = 0;
};

// Decodes a picture asset once for each dpi; later calls give the same
// bitmap. At a display scaling above 100 % (dpi above 96) the picture grows
// with the window around it, as the system scales a program that leaves
// scaling to it, so that the controls laid over it keep their place on it.
// An asset that is missing or cannot be decoded gives an empty Picture.
Picture pictureAsset(std::string_view assetName, int dpi = 96);

// Draws `p` with its top-left corner at x, y.
void drawPicture(HDC dc, const Picture& p, int x, int y);

}  // namespace gt::win32

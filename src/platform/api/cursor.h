// Position of the mouse cursor in screen pixels, origin at the top-left
// corner of the primary screen (negative on a screen left of or above it).
#pragma once

#include <cstdint>

namespace gt {

struct PointApi {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

class CursorPosition {
public:
    virtual ~CursorPosition() = default;
    // Fills `p` and reports success.
    virtual bool GetCursorPos(PointApi& p) = 0;
};

}  // namespace gt

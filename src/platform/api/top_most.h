// Moving a window into or out of the top-most band, without moving or
// resizing it.
#pragma once

#include <cstdint>

namespace gt {

// A window as the renderer created it (an X11 window id, an HWND); 0 is none.
using NativeWindow = std::uint64_t;

class TopMost {
public:
    virtual ~TopMost() = default;
    virtual void setTopMost(NativeWindow window, bool topMost) = 0;
};

}  // namespace gt

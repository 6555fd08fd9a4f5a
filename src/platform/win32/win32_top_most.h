// The top-most band of Windows.
#pragma once

#include "platform/api/top_most.h"

#include <windows.h>

namespace gt::win32 {

class Win32TopMost final : public TopMost {
public:
    void setTopMost(NativeWindow window, bool topMost) override;
};

}  // namespace gt::win32

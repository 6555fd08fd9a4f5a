// The modal message box of Windows.
#pragma once

#include "platform/api/message_box.h"

#include <windows.h>

#include <string_view>

namespace gt::win32 {

class Win32MessageBox final : public ModalMessage {
public:
    int MsgBox(std::string_view prompt, int style, std::string_view title) override;
};

}  // namespace gt::win32

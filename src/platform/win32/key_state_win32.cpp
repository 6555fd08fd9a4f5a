#include "platform/win32/key_state_win32.h"

#include "platform/win32/key_state_rule_win32.h"

namespace gt::win32 {

std::uint16_t KeyStateWin32::GetAsyncKeyState(int virtualKey) {
    const auto raw = static_cast<std::uint16_t>(::GetAsyncKeyState(virtualKey));
    if (virtualKey < 0 || virtualKey > 255) return raw;
    bool& wasDown = down_[static_cast<std::size_t>(virtualKey)];
    const std::uint16_t result = asyncKeyState(raw, wasDown);
    wasDown = (raw & 0x8000) != 0;
    return result;
}

}  // namespace gt::win32

#include "platform/win32/win32_services.h"

namespace gt::win32 {

std::uint16_t KeyStateWin32::combine(std::uint16_t raw, bool wasDown) {
    const bool down = (raw & 0x8000) != 0;
    bool pressed;
    if (down)
        pressed = !wasDown;  // went down since our last look, whoever took the bit
    else
        pressed = (raw & 0x0001) != 0;  // pressed and released between two looks
    return static_cast<std::uint16_t>((down ? 0x8000 : 0) | (pressed ? 0x0001 : 0));
}

std::uint16_t KeyStateWin32::GetAsyncKeyState(int virtualKey) {
    const auto raw = static_cast<std::uint16_t>(::GetAsyncKeyState(virtualKey));
    if (virtualKey < 0 || virtualKey > 255) return raw;
    bool& wasDown = down_[static_cast<std::size_t>(virtualKey)];
    const std::uint16_t result = combine(raw, wasDown);
    wasDown = (raw & 0x8000) != 0;
    return result;
}

}  // namespace gt::win32

#include "platform/win32/win32_key_state.h"

namespace gt::win32 {

void Win32KeyState::rawKey(int virtualKey, bool down, std::uint64_t now) {
    if (virtualKey <= 0 || virtualKey > 255) return;
    // Under Wine each platform call is a trip to its server, before the
    // poll this very event runs: the record asks only when it must.
    keys_[static_cast<std::size_t>(virtualKey)].rawEvent(
        down, now, [virtualKey] { return (::GetAsyncKeyState(virtualKey) & 0x8000) != 0; });
}

void Win32KeyState::rawStopped() {
    for (KeyRecord& k : keys_) k.forget();
}

std::uint16_t Win32KeyState::GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return static_cast<std::uint16_t>(::GetAsyncKeyState(virtualKey));
    KeyRecord& k = keys_[static_cast<std::size_t>(virtualKey)];
    return k.query(k.asksPlatform() ? static_cast<std::uint16_t>(::GetAsyncKeyState(virtualKey)) : std::uint16_t{0});
}

}  // namespace gt::win32

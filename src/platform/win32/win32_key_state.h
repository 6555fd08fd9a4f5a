// The key state of Windows: GetAsyncKeyState with our own press record.
#pragma once

#include "platform/api/key_state.h"
#include "platform/win32/win32_key_state_rule.h"

#include <windows.h>

#include <array>
#include <cstdint>

namespace gt::win32 {

// GetAsyncKeyState's "pressed since the last query" bit is shared by every
// program that polls the same key, so another poller can take it from us.
// We keep our own record of each key's last seen state and answer by the
// rule in win32_key_state_rule.h, with what Raw Input told of each key
// since (rawKey), when it watches the keyboard.
class Win32KeyState final : public KeyState {
public:
    std::uint16_t GetAsyncKeyState(int virtualKey) override;

    // A key's raw event; `now` in milliseconds (GetTickCount64).
    void rawKey(int virtualKey, bool down, std::uint64_t now);
    // Raw Input stopped watching the keyboard: what it told may go stale.
    void rawStopped();

private:
    std::array<KeyRecord, 256> keys_{};
};

}  // namespace gt::win32

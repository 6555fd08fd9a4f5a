// The key state of Windows: GetAsyncKeyState with our own press record.
#pragma once

#include "platform/api/key_state.h"

#include <windows.h>

#include <array>
#include <cstdint>

namespace gt::win32 {

// GetAsyncKeyState's "pressed since the last query" bit is shared by every
// program that polls the same key, so another poller can take it from us.
// We keep our own record of each key's last seen state and answer by the
// rule in key_state_rule_win32.h.
class KeyStateWin32 final : public KeyState {
public:
    std::uint16_t GetAsyncKeyState(int virtualKey) override;

private:
    std::array<bool, 256> down_{};
};

}  // namespace gt::win32

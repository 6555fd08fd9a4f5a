// Asynchronous state of a virtual key, wherever the keyboard focus is.
#pragma once

#include <cstdint>

namespace gt {

class KeyState {
public:
    virtual ~KeyState() = default;
    // Bit 0x8000: the key is down now. Bit 0x0001: the key was pressed since
    // the previous query of that key; the query clears it.
    virtual std::uint16_t GetAsyncKeyState(int virtualKey) = 0;
};

}  // namespace gt

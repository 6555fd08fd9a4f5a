// The press rule of our GetAsyncKeyState on Windows, for one key at one
// query, apart from the platform call so that it can be checked anywhere.
#pragma once

#include <cstdint>

namespace gt::win32 {

// `raw`: what ::GetAsyncKeyState returned. `wasDown`: our record of the key
// at our previous query.
//
// The high bit is the key being down now. The low bit, "pressed since the
// last query", is a key that is down now and was up at our previous query,
// whoever took the platform's bit; or, for a key that is up, the platform's
// own press-and-release between two queries. A key that stays down reads
// 0x8000 even while the keyboard's auto-repeat sets the platform's bit.
inline std::uint16_t asyncKeyState(std::uint16_t raw, bool wasDown) {
    const bool down = (raw & 0x8000) != 0;
    const bool pressed = down ? !wasDown : (raw & 0x0001) != 0;
    return static_cast<std::uint16_t>((down ? 0x8000 : 0) | (pressed ? 0x0001 : 0));
}

}  // namespace gt::win32

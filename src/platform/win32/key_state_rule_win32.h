// The press rule of our GetAsyncKeyState on Windows, for one key at one
// query, apart from the platform call so that it can be checked anywhere.
#pragma once

#include <cstdint>

namespace gt::win32 {

// What Raw Input told of a key, while it watches the keyboard.
struct RawKeyRecord {
    bool down = false;     // its last event was a press, recent enough to trust
    bool pressed = false;  // a new press (not the auto-repeat) since our previous query
};

// `raw`: what ::GetAsyncKeyState returned. `wasDown`: our record of the key
// at our previous query. `seen`: what Raw Input told of it meanwhile.
//
// The high bit is the key being down now. The low bit, "pressed since the
// last query", is a key that is down now and was up at our previous query,
// whoever took the platform's bit; or, for a key that is up, the platform's
// own press-and-release between two queries. A key that stays down reads
// 0x8000 even while the keyboard's auto-repeat sets the platform's bit.
//
// Raw Input's events come before the platform's state: Wine answers a key
// that was up from a cache for up to 50 ms. A press it has told of counts
// as down, and as a press, at once.
inline std::uint16_t asyncKeyState(std::uint16_t raw, bool wasDown, RawKeyRecord seen = {}) {
    const bool down = (raw & 0x8000) != 0 || seen.down;
    const bool pressed = down ? !wasDown || seen.pressed : (raw & 0x0001) != 0 || seen.pressed;
    return static_cast<std::uint16_t>((down ? 0x8000 : 0) | (pressed ? 0x0001 : 0));
}

}  // namespace gt::win32

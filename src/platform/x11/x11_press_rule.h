// The press rule of GetAsyncKeyState on X11, for one key at one query.
#pragma once

#include <cstdint>

namespace gt::x11 {

// `down`: the key is down now. `downAtLastQuery`: it was down when it was
// last queried. `latched`: a press of it was seen (raw XInput2 event) since
// its last query. `stale`: that last query is more than a second old.
//
// The high bit is `down`. The low bit, "pressed since the last query", is a
// key that is down now and was up at its last query, or a latched press -
// except one already released again while nobody queried the key for a
// while, which is forgotten rather than reported much later.
inline std::uint16_t asyncKeyState(bool down, bool downAtLastQuery, bool latched, bool stale) {
    const bool pressed = (down && !downAtLastQuery) || (latched && (down || !stale));
    return static_cast<std::uint16_t>((down ? 0x8000 : 0) | (pressed ? 0x0001 : 0));
}

}  // namespace gt::x11

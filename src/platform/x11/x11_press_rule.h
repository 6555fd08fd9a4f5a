// The press rule of GetAsyncKeyState on X11, for one key at one query.
#pragma once

#include <cstdint>

#include "base/key_press_latch.h"

namespace gt::x11 {

// `down`: the key is down now. `downAtLastQuery`: it was down when it was
// last queried. `latched`: a press of it was seen (raw XInput2 event) since
// its last query. `stale`: that last query is more than a second old.
//
// The press latch (base/key_press_latch.h) with a latched press as the press
// seen - except one already released again while nobody queried the key for
// a while, which is forgotten rather than reported much later.
inline std::uint16_t asyncKeyState(bool down, bool downAtLastQuery, bool latched, bool stale) {
    return latchedKeyState(down, downAtLastQuery, latched && (down || !stale));
}

}  // namespace gt::x11

// "Pressed since the last query": the one rule of both key states, each
// giving it what its platform can tell of a key.
//
// A key-state query answers two bits, as Windows' GetAsyncKeyState does: the
// high bit is the key being down now; the low bit, a press since the key was
// last queried. That press is a key that is down now and was up at our
// previous query (a record of our own, because the platform's bit is shared
// with every other program that polls the same key, and any of them can take
// it), or a press seen otherwise between the two queries: one that came and
// went unseen by the edge.
#pragma once

#include <cstdint>

namespace gt {

constexpr std::uint16_t kKeyDownBit = 0x8000;
constexpr std::uint16_t kKeyPressedBit = 0x0001;

// The two bits, from whatever decided them.
constexpr std::uint16_t keyStateAnswer(bool down, bool pressed) {
    return static_cast<std::uint16_t>((down ? kKeyDownBit : 0) | (pressed ? kKeyPressedBit : 0));
}

// `down`: the key is down now. `downAtLastQuery`: our answer at the previous
// query. `pressSeen`: a press of the key seen since then by other means (an
// input event, the platform's own bit), as the platform trusts it.
constexpr std::uint16_t latchedKeyState(bool down, bool downAtLastQuery, bool pressSeen) {
    return keyStateAnswer(down, (down && !downAtLastQuery) || pressSeen);
}

}  // namespace gt

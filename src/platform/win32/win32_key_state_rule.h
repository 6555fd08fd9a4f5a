// The press rule of our GetAsyncKeyState on Windows, for one key, apart from
// the platform calls so that it can be checked anywhere.
#pragma once

#include <cstdint>

#include "base/key_press_latch.h"

namespace gt::win32 {

// What Raw Input told of a key, while it watches the keyboard.
struct RawKeyRecord {
    bool told = false;     // it has told of the key: its word decides, not the platform's
    bool down = false;     // the key's last event was a press
    bool pressed = false;  // a new press (not the auto-repeat) since our previous query
};

// `raw`: what ::GetAsyncKeyState returned. `wasDown`: our answer for the key
// at our previous query. `seen`: what Raw Input told of it.
//
// The press latch (base/key_press_latch.h), whoever took the platform's bit,
// with the platform's own bit as the press seen only for a key that is up
// (its press-and-release between two queries): a key that stays down reads
// 0x8000 even while the keyboard's auto-repeat sets the platform's bit.
//
// Once Raw Input has told of a key, its events alone decide, and the
// platform's answer is not looked at: under Wine the platform answers a key
// that was up from a cache for up to 50 ms, so it can be behind Raw Input
// (a press not yet seen, a released key still down), and it can also be
// ahead of a Raw Input event still in our queue.
inline std::uint16_t asyncKeyState(std::uint16_t raw, bool wasDown, RawKeyRecord seen = {}) {
    // Raw Input tells a new press from the auto-repeat itself.
    if (seen.told) return keyStateAnswer(seen.down, seen.pressed);
    const bool down = (raw & kKeyDownBit) != 0;
    return latchedKeyState(down, wasDown, !down && (raw & kKeyPressedBit) != 0);
}

// One key: our answer at the previous query and what Raw Input told since.
class KeyRecord {
public:
    // A press whose release Raw Input never told of (it went elsewhere, say
    // to a locked desktop) is told apart from the auto-repeat by the
    // platform, once the press is older than Wine's cache of a key that was up.
    static constexpr std::uint64_t kRepeatCheckMs = 100;

    // A Raw Input event; `now` in milliseconds. `platformDown()` is asked
    // only for a press of a key that Raw Input has had down for a while.
    template <class PlatformDown>
    void rawEvent(bool down, std::uint64_t now, PlatformDown platformDown) {
        const bool first = !raw_.told;
        raw_.told = true;
        if (!down) {
            raw_.down = false;
            return;
        }
        bool fresh;
        if (first) fresh = !answeredDown_;  // one we already answered from the platform is this same press
        else if (!raw_.down) fresh = true;
        else fresh = now - downAt_ > kRepeatCheckMs && !platformDown();  // else the auto-repeat
        raw_.down = true;
        if (fresh) {
            raw_.pressed = true;
            downAt_ = now;
        }
    }

    // Raw Input stopped watching: the platform decides again.
    void forget() { raw_ = {}; }

    // Whether the platform's answer counts at the next query.
    bool asksPlatform() const { return !raw_.told; }

    std::uint16_t query(std::uint16_t platform) {
        const std::uint16_t answer = asyncKeyState(platform, answeredDown_, raw_);
        answeredDown_ = (answer & 0x8000) != 0;
        raw_.pressed = false;
        return answer;
    }

private:
    RawKeyRecord raw_;
    bool answeredDown_ = false;
    std::uint64_t downAt_ = 0;
};

}  // namespace gt::win32

#include "platform/win32/key_state_win32.h"

namespace gt::win32 {

namespace {

// Longer than Wine's cache of a key that was up (50 ms): after that the
// platform's own answer is current, and a raw press it does not confirm is
// one whose release we never heard of.
constexpr std::uint64_t kTrustRawMs = 100;

}  // namespace

void KeyStateWin32::rawKey(int virtualKey, bool down, std::uint64_t now) {
    if (virtualKey <= 0 || virtualKey > 255) return;
    const auto vk = static_cast<std::size_t>(virtualKey);
    RawKeyRecord& r = raw_[vk];
    if (!down) {
        r.down = false;
        return;
    }
    // The keyboard's auto-repeat sends presses of a key that is down: those
    // are not new presses. A press whose release was missed (the record is
    // old and the platform says up) is one.
    // The platform is asked only then: under Wine each call is a trip to
    // its server, before the poll this very event runs.
    if (!r.down || (now - rawDownAt_[vk] > kTrustRawMs && !(::GetAsyncKeyState(virtualKey) & 0x8000))) {
        r.pressed = true;
        rawDownAt_[vk] = now;
    }
    r.down = true;
}

void KeyStateWin32::rawStopped() { raw_.fill({}); }

std::uint16_t KeyStateWin32::GetAsyncKeyState(int virtualKey) {
    const auto raw = static_cast<std::uint16_t>(::GetAsyncKeyState(virtualKey));
    if (virtualKey < 0 || virtualKey > 255) return raw;
    const auto vk = static_cast<std::size_t>(virtualKey);
    RawKeyRecord seen = raw_[vk];
    // A raw press is trusted over the platform only while the platform may
    // still be answering from its cache.
    if (seen.down && GetTickCount64() - rawDownAt_[vk] > kTrustRawMs) seen.down = false;
    raw_[vk].pressed = false;
    bool& wasDown = down_[vk];
    const std::uint16_t result = asyncKeyState(raw, wasDown, seen);
    wasDown = (result & 0x8000) != 0;
    return result;
}

}  // namespace gt::win32

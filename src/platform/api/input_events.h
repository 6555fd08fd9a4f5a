// Input that the platform reports as it happens, anywhere on the desktop: a
// key going down or up, the pointer moving. The front end hands each such
// event to the runtime (App::inputArrived); timers whose ticks can see
// nothing new without it wait for it instead of waking on the clock.
#pragma once

namespace gt {

enum class InputKind : unsigned {
    Nothing = 0,
    Keys = 1,     // any key pressed or released
    Pointer = 2,  // the pointer moved
};

constexpr InputKind operator|(InputKind a, InputKind b) {
    return static_cast<InputKind>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool overlaps(InputKind a, InputKind b) { return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0; }

class InputEvents {
public:
    virtual ~InputEvents() = default;
    // The kinds of input this platform reports, every event of them. A kind
    // it cannot report (no XInput2, Raw Input refused) is polled on the
    // clock instead.
    virtual InputKind reported() const = 0;
    // The kinds that some loaded window waits for now (the runtime tells it
    // whenever that changes); the others need not be reported meanwhile.
    virtual void watch(InputKind /*kinds*/) {}
};

}  // namespace gt

// Key and pointer input from anywhere on the desktop through Raw Input
// (RIDEV_INPUTSINK on a message-only window of ours; no global hook), so
// that the macro's timers wait for input instead of waking every
// millisecond. A device class is registered only while some window waits
// for it.
#pragma once

#include "platform/api/input_events.h"

#include <windows.h>

#include <functional>

namespace gt::win32 {

class RawInput final : public InputEvents {
public:
    explicit RawInput(HINSTANCE instance);
    ~RawInput() override;
    RawInput(const RawInput&) = delete;
    RawInput& operator=(const RawInput&) = delete;

    // What the system accepted when asked at the start: keys and pointer,
    // or nothing (then the keys are polled on the clock).
    InputKind reported() const override { return reported_; }
    void watch(InputKind kinds) override;

    // Called on the thread's message loop for each input event; a key's
    // event is first told to `key` (its virtual key, pressed or released).
    std::function<void(InputKind)> arrived;
    std::function<void(int virtualKey, bool down)> key;
    // The keyboard is no longer watched.
    std::function<void()> keysStopped;

private:
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    bool registerDevices(InputKind kinds);

    HWND window_ = nullptr;
    int followUps_ = 0;  // polls still to come after the last key event
    InputKind reported_ = InputKind::Nothing;
    InputKind registered_ = InputKind::Nothing;
};

}  // namespace gt::win32

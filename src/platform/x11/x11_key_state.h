// GetAsyncKeyState on X11, wherever the keyboard focus is.
//
// X11 keeps no "pressed since the last query" bit, so it is derived here. With
// XInput2, raw key events of every keyboard are watched and each press is
// latched until the next query of that key; without it, one XQueryKeymap is
// read per poll and a press is a key that is down now and was up at its
// previous query. Either way the previous state of each key is kept too, so a
// press is never lost to another program polling the same key. A press made
// and released while nobody polled the key for a while (Alt+F4 long before
// the macro window opened) is forgotten, not reported much later.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/api/input_events.h"
#include "platform/api/key_state.h"
#include "platform/x11/x11_display.h"

namespace gt::x11 {

//
// The same raw events tell the program when a key went down or up, and raw
// motion when the pointer moved, so that it need not poll on the clock.
class X11KeyState final : public KeyState, public InputEvents {
public:
    X11KeyState();  // opens its own connection
    bool ok() const { return display_.ok(); }
    // Readable when events wait; the front end calls processEvents() then, so
    // that nothing piles up while no key is polled. Returns the kinds of
    // input among the events read.
    int fd() const { return display_.fd(); }
    InputKind processEvents();
    // Keys and pointer with XInput2; nothing without it.
    InputKind reported() const override;
    // Raw motion is asked of the server only while a window waits for it.
    void watch(InputKind kinds) override;
    // The front end promises to call processEvents() whenever fd() is
    // readable (its event loop watches the descriptor anyway), so a poll
    // need not look at the connection itself: one system call less per
    // millisecond.
    void setWatchedByEventLoop(bool watched) { watched_ = watched; }

    std::uint16_t GetAsyncKeyState(int virtualKey) override;
    // The keycodes down as of the events read so far (or the last look at
    // the keyboard, without XInput2).
    std::vector<std::uint8_t> keysDown() const;

private:
    void select(bool motion);
    void loadKeycodes();
    // Takes the events queued or waiting on the socket; true when the
    // keymap changed among them.
    bool takeEvents(InputKind& seen);
    void refreshSnapshot();
    bool anyDown(const std::vector<std::uint8_t>& codes) const;

    X11Display display_;
    bool xi2_ = false;
    bool resync_ = true;   // raw events may be missed during another client's grab
    bool motion_ = false;  // raw motion selected
    bool watched_ = false;
    int xiOpcode_ = 0;
    int xkbEvent_ = -1;
    std::array<bool, 256> down_{};                        // by keycode
    std::array<bool, 256> latched_{};                     // pressed since the key was last queried, by keycode
    std::array<std::vector<std::uint8_t>, 256> codes_{};  // virtual key -> keycodes
    std::array<bool, 256> prevDown_{};                    // by virtual key, at its previous query
    std::array<bool, 256> queriedInSnapshot_{};           // by virtual key
    std::array<std::chrono::steady_clock::time_point, 256> lastQuery_{};  // by virtual key
    std::chrono::steady_clock::time_point lastSync_{};
};

}  // namespace gt::x11

// Typing text into the focused window with XTest.
//
// The text becomes a plan of key actions (planKeystrokes); this class only
// finds the keys of each action in the keymap of the XTEST keyboard, the
// device our keys come from, and sends them as one burst:
//  - the group is locked once for the whole burst (Enter included) and given
//    back after it; Caps Lock is unlocked for the burst and locked again; the
//    modifier keys the user holds are released for the burst and pressed
//    again after it, so what is typed never depends on them;
//  - the modifiers a character needs come from that same keymap;
//  - characters that no key types are bound, all at once and each to a
//    spare keycode of its own (a letter with both its cases), through the
//    core keyboard, before the first key of the burst. Clients read
//    a keycode's binding when they handle the key, so the bindings stay until
//    they have had time to do so (restoreKeymap, scheduled through the hook
//    given to setRestoreScheduler); then the keymap is given back as found.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/api/key_injector.h"
#include "platform/x11/x11_display.h"

namespace gt::x11 {

class X11KeyInjector final : public KeyInjector {
public:
    X11KeyInjector();  // opens its own connection
    ~X11KeyInjector() override;
    bool ok() const { return display_.ok() && xtest_; }

    void SendKeys(std::string_view text, bool wait) override;

    // Takes the temporary bindings of missing characters away again, waiting
    // first until clients have had kSettle to read them. Called by the
    // scheduled hook, before bindings are needed anew, and at the end.
    void restoreKeymap();

    // The front end's timer: called with a delay in milliseconds after which
    // restoreKeymap() should run.
    void setRestoreScheduler(std::function<void(int)> schedule) { schedule_ = std::move(schedule); }

    // How long clients are given to read a binding before it is taken away.
    // Wine reads a key's character only when the program takes the key from
    // its queue, and rebuilds its whole key table for every keymap change
    // first: on a busy machine that takes well over half a second.
    static constexpr std::chrono::milliseconds kSettle{2000};

private:
    struct Binding {
        std::uint8_t code;
        unsigned long keysym;  // what the keycode was given: a character, or the Control key we made
        unsigned long upper;   // a letter's capital, on the second level; 0 for none
    };

    int xtestDevice();
    void waitSettled();
    void typeBurst(std::string_view text, bool wait);

    X11Display display_;
    bool xtest_ = false;
    int xtestId_ = -1;
    std::vector<Binding> bound_;  // our bindings on spare keycodes
    std::chrono::steady_clock::time_point lastBurst_{};
    std::function<void(int)> schedule_;
};

}  // namespace gt::x11

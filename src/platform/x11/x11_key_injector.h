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
//    a keycode's binding when they handle the key, so a binding stays until
//    they have had time to do so (kSettle); then it is taken away (onTimer,
//    run through the hook given to setRestoreScheduler) or given a new
//    character. While the macro window is loaded they are kept (a game
//    busy for seconds reads its keys late), and taken only when keycodes run
//    short. When no keycode is free yet, the rest of the text waits for
//    one without holding up the program, and later text queues behind it.
//    At the end the keymap is given back as found (restoreKeymap).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/keystroke_plan.h"
#include "platform/api/key_injector.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_spare_keycodes_rule.h"

namespace gt::x11 {

struct Stroke;

class X11KeyInjector final : public KeyInjector {
public:
    X11KeyInjector();  // opens its own connection
    ~X11KeyInjector() override;
    bool ok() const { return display_.ok() && xtest_; }

    void SendKeys(std::string_view text, bool wait) override;

    // The keys that are down now, where the program already knows them
    // (the key state's raw events); asked of the server otherwise.
    void setKeysDown(std::function<std::vector<std::uint8_t>()> keysDown) { keysDown_ = std::move(keysDown); }

    // The front end's timer: called with a delay in milliseconds after which
    // onTimer() should run.
    void setRestoreScheduler(std::function<void(int)> schedule) { schedule_ = std::move(schedule); }
    // Types what waited for keycodes, and takes away the bindings that
    // clients have had kSettle to read.
    void onTimer();
    // While kept (the macro window is loaded) our bindings stay, each
    // character on its own keycode, for clients that read their keys late;
    // a keycode takes another character only when too few are left.
    void keepBindings(bool kept) override;
    // At the end: types what still waits, then gives the keymap back as it
    // was found, waiting first until clients have had kSettle to read our
    // bindings. `wait(until)` waits (sleeps when not given); when it returns
    // false the waits are cut short, and the keymap goes back at once.
    using Wait = std::function<bool(std::chrono::steady_clock::time_point)>;
    void restoreKeymap(const Wait& wait = {});

    static constexpr std::chrono::milliseconds kSettle = SpareKeycodes::kSettle;

private:
    struct Cache;
    struct Burst;
    // The locked group and modifiers (Caps Lock among them).
    struct LockState {
        int group = 0;
        unsigned mods = 0;
    };
    struct Part;

    int xtestDevice();
    // Reads the events on our connection; a keymap change among them makes
    // the cached keymaps stale.
    void drainEvents();
    void typeSteps(std::vector<KeyStep> plan, bool wait);
    // One part of a burst, typed with the keymap as it is now; false when
    // the burst ends with it.
    bool typePart(Burst& burst);
    // What the rest of the burst needs, the group it is typed in, and what
    // no key of that group types.
    void planPart(const Burst& burst, Part& part);
    // Binds what no key types to spare keycodes; false when the server
    // refused the change.
    bool bindPart(Part& part);
    // Types every step that has its keys now.
    void typeReady(Burst& burst, const Part& part);
    // After a part: whether the burst goes on, or the rest waits for a
    // keycode (or cannot be typed at all).
    bool carryOn(Burst& burst, const Part& part, std::size_t first);
    // The binding of ours that types `keysym`, and its stroke.
    SpareKeycodes::Binding* boundStroke(Sym keysym, Stroke& out);
    // Clears our bindings that have settled (all of them with `all`).
    void releaseBindings(bool all);
    void scheduleNext();

    X11Display display_;
    bool xtest_ = false;
    int xtestId_ = -1;
    int xkbEvent_ = -1;
    // The XTEST keyboard's keymap and the keys that hold modifiers, kept
    // from one burst to the next until the server tells of a change (or we
    // make one): reading them is most of the time before the first key.
    std::unique_ptr<Cache> cache_;
    SpareKeycodes bound_;           // our bindings on spare keycodes
    std::vector<KeyStep> pending_;  // keys waiting for a keycode to settle
    std::function<void(int)> schedule_;
    std::function<std::vector<std::uint8_t>()> keysDown_;
    LockState locks_;          // as last read
    bool locksKnown_ = false;  // no lock change told of since
};

}  // namespace gt::x11

#include "platform/x11/x11_key_state.h"
#include "platform/x11/x11_press_rule.h"
#include "platform/x11/x11_virtual_keys_rule.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace gt::x11 {

namespace {

static_assert(XK_F1 == 0xffbe && XK_F24 == 0xffd5 && XK_Control_R == 0xffe4 && XK_Alt_R == 0xffea &&
              XK_Meta_L == 0xffe7 && XK_Super_L == 0xffeb && XK_Super_R == 0xffec && XK_Down == 0xff54);

}  // namespace

X11KeyState::X11KeyState() {
    Display* dpy = display_.get();
    if (!dpy) return;
    int event = 0, error = 0;
    if (XQueryExtension(dpy, "XInputExtension", &xiOpcode_, &event, &error)) {
        // 2.1 and later deliver raw events also while another client holds
        // a grab (a window manager's Alt+F4), so no release is missed.
        int major = 2, minor = 2;
        if (XIQueryVersion(dpy, &major, &minor) == Success) {
            xi2_ = true;
            resync_ = major == 2 && minor < 1;
            select(false);
        }
    }
    int opcode = 0, xkbError = 0, maj = XkbMajorVersion, min = XkbMinorVersion;
    if (XkbQueryExtension(dpy, &opcode, &xkbEvent_, &xkbError, &maj, &min))
        XkbSelectEvents(dpy, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    else xkbEvent_ = -1;
    loadKeycodes();
    // The keys already down when the program starts count as down, not as
    // new presses.
    char keys[32];
    XQueryKeymap(dpy, keys);
    for (std::size_t kc = 0; kc < 256; ++kc) down_[kc] = (keys[kc / 8] >> (kc % 8)) & 1;
    for (std::size_t vk = 0; vk < 256; ++vk) prevDown_[vk] = anyDown(codes_[vk]);
    XFlush(dpy);
}

void X11KeyState::select(bool motion) {
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawKeyPress);
    XISetMask(mask, XI_RawKeyRelease);
    if (motion) XISetMask(mask, XI_RawMotion);
    XIEventMask em;
    em.deviceid = XIAllMasterDevices;
    em.mask_len = sizeof mask;
    em.mask = mask;
    XISelectEvents(display_.get(), DefaultRootWindow(display_.get()), &em, 1);
    motion_ = motion;
}

InputKind X11KeyState::reported() const { return xi2_ ? InputKind::Keys | InputKind::Pointer : InputKind::Nothing; }

void X11KeyState::watch(InputKind kinds) {
    const bool motion = xi2_ && overlaps(kinds, InputKind::Pointer);
    if (motion == motion_ || !display_.ok()) return;
    select(motion);
    XFlush(display_.get());
}

void X11KeyState::loadKeycodes() {
    Display* dpy = display_.get();
    int minKc = 0, maxKc = 0;
    XDisplayKeycodes(dpy, &minKc, &maxKc);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(minKc), maxKc - minKc + 1, &perCode);
    for (auto& c : codes_) c.clear();
    if (!map) return;
    for (std::size_t vk = 0; vk < 256; ++vk) {
        const auto want = keysymsOfVirtualKey(static_cast<int>(vk));
        if (want.empty()) continue;
        for (int kc = minKc; kc <= maxKc; ++kc) {
            // The key's own symbol (first column), so that F1 is the key
            // marked F1 whatever the group.
            const KeySym ks = map[(kc - minKc) * perCode];
            if (std::find(want.begin(), want.end(), ks) != want.end())
                codes_[vk].push_back(static_cast<std::uint8_t>(kc));
        }
    }
    XFree(map);
}

InputKind X11KeyState::processEvents() {
    Display* dpy = display_.get();
    if (!dpy) return InputKind::Nothing;
    InputKind seen = InputKind::Nothing;
    // Reading the new keymap is a round trip, during which Xlib takes in
    // whatever else the server has sent. Those events wait in its queue,
    // where nothing on the socket wakes the event loop for them (a key
    // pressed right after a keymap change would be seen only at its
    // release): so they are taken here too, until the queue is empty.
    while (takeEvents(seen)) loadKeycodes();
    return seen;
}

bool X11KeyState::takeEvents(InputKind& seen) {
    Display* dpy = display_.get();
    bool remap = false;
    while (XPending(dpy) > 0) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == GenericEvent && ev.xcookie.extension == xiOpcode_ && XGetEventData(dpy, &ev.xcookie)) {
            const auto* raw = static_cast<const XIRawEvent*>(ev.xcookie.data);
            if (ev.xcookie.evtype == XI_RawMotion) {
                seen = seen | InputKind::Pointer;
            } else if (raw->detail >= 0 && raw->detail < 256) {
                const auto kc = static_cast<std::size_t>(raw->detail);
                seen = seen | InputKind::Keys;
                if (ev.xcookie.evtype == XI_RawKeyPress) {
                    // A press of a key that is down already is the keyboard's
                    // auto-repeat: a held key counts as one press.
                    if (!down_[kc]) latched_[kc] = true;
                    down_[kc] = true;
                } else if (ev.xcookie.evtype == XI_RawKeyRelease) {
                    down_[kc] = false;
                }
            }
            XFreeEventData(dpy, &ev.xcookie);
        } else if (ev.type == MappingNotify) {
            XRefreshKeyboardMapping(&ev.xmapping);
            remap = true;
        } else if (xkbEvent_ >= 0 && ev.type == xkbEvent_) {
            remap = true;
        }
    }
    return remap;
}

void X11KeyState::refreshSnapshot() {
    queriedInSnapshot_.fill(false);
    if (xi2_) {
        // Events Xlib has already read (during a request of ours) are in its
        // queue; what is still on the socket wakes the event loop, which
        // reads it before it runs the timers.
        if (!watched_ || XEventsQueued(display_.get(), QueuedAlready) > 0) processEvents();
        // After a pause in polling, the keys that are down are read afresh
        // once, in case an event was lost meanwhile: before XInput 2.1 no
        // raw event comes while another client holds a grab. Later servers
        // lose none, and a poll after a pause is the one that a new press
        // wakes, so it is spared the round trip.
        const auto now = std::chrono::steady_clock::now();
        if (resync_ && now - lastSync_ > std::chrono::seconds(1)) {
            char keys[32];
            XQueryKeymap(display_.get(), keys);
            for (std::size_t kc = 0; kc < 256; ++kc) down_[kc] = (keys[kc / 8] >> (kc % 8)) & 1;
            // Events that came in while waiting for that reply are read
            // off the socket already: take them now.
            processEvents();
        }
        lastSync_ = now;
        return;
    }
    char keys[32];
    XQueryKeymap(display_.get(), keys);
    for (std::size_t kc = 0; kc < 256; ++kc) {
        const bool d = (keys[kc / 8] >> (kc % 8)) & 1;
        if (d && !down_[kc]) latched_[kc] = true;
        down_[kc] = d;
    }
    processEvents();
}

bool X11KeyState::anyDown(const std::vector<std::uint8_t>& codes) const {
    for (std::uint8_t kc : codes)
        if (down_[kc]) return true;
    return false;
}

std::vector<std::uint8_t> X11KeyState::keysDown() const {
    std::vector<std::uint8_t> out;
    for (int kc = 0; kc < 256; ++kc)
        if (down_[static_cast<std::size_t>(kc)]) out.push_back(static_cast<std::uint8_t>(kc));
    return out;
}

std::uint16_t X11KeyState::GetAsyncKeyState(int virtualKey) {
    if (!display_.ok() || virtualKey < 0 || virtualKey > 255) return 0;
    const auto vk = static_cast<std::size_t>(virtualKey);
    // A key asked twice from the same snapshot starts the next poll: so a
    // poll of nine keys costs one read of the keyboard, not nine.
    if (queriedInSnapshot_[vk]) refreshSnapshot();
    queriedInSnapshot_[vk] = true;

    const auto now = std::chrono::steady_clock::now();
    const bool stale = now - lastQuery_[vk] > std::chrono::seconds(1);
    lastQuery_[vk] = now;

    const auto& codes = codes_[vk];
    const bool down = anyDown(codes);
    bool latched = false;
    for (std::uint8_t kc : codes) {
        latched = latched || latched_[kc];
        latched_[kc] = false;
    }
    const std::uint16_t state = asyncKeyState(down, prevDown_[vk], latched, stale);
    prevDown_[vk] = down;
    return state;
}

}  // namespace gt::x11

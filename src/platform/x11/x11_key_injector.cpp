#include "platform/x11/x11_key_injector.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "base/keystroke_plan.h"
#include "platform/x11/x11_keymap_rule.h"
#include "platform/x11/x11_keysyms.h"

namespace gt::x11 {

namespace {

using Clock = std::chrono::steady_clock;

static_assert(kControlSym == XK_Control_L && kNoSym == NoSymbol);
static_assert(std::is_same_v<KeyCode, std::uint8_t>);

// Modifiers a held key may add to what a key types (Caps Lock is unlocked
// separately; Num Lock touches only the keypad, which is never used).
constexpr unsigned kHeldMods = ShiftMask | ControlMask | Mod1Mask | Mod3Mask | Mod4Mask | Mod5Mask;

// Something a key of the burst must produce: a character, or a keysym of its
// own (Return, Tab, BackSpace, Escape).
struct Need {
    char32_t ch = 0;
    KeySym keysym = NoSymbol;
    bool operator==(const Need&) const = default;

    KeySym bindAs() const { return ch ? static_cast<KeySym>(ucsToKeysym(ch)) : keysym; }
    bool matches(KeySym ks) const {
        if (ks == NoSymbol) return false;
        if (!ch) return ks == keysym;
        if (ks >= XK_KP_Space && ks <= XK_KP_Equal) return false;  // keypad: Num Lock decides
        return keysymToUcs(ks) == ch;
    }
};

// The symbols a spare keycode is given for a character. A letter gets both
// its cases, as on a letter key (the capital with Shift): one key serves
// both, and a client that names each key after its capital (Wine gives a
// keycode a virtual key only from a capital letter, a digit or a few
// punctuation marks) knows the key.
struct SpareSyms {
    KeySym lower = NoSymbol;
    KeySym upper = NoSymbol;  // NoSymbol: one level only
    bool operator==(const SpareSyms&) const = default;
};

SpareSyms spareSyms(const Need& need, bool shift) {
    const KeySym ks = need.bindAs();
    if (!shift || !need.ch) return {ks, NoSymbol};
    KeySym lower = NoSymbol, upper = NoSymbol;
    XConvertCase(ks, &lower, &upper);
    if (lower == upper || lower == NoSymbol || upper == NoSymbol) return {ks, NoSymbol};
    return {lower, upper};
}

Need needFor(const KeyStep& step) {
    switch (step.kind) {
    case KeyStep::Enter: return {0, XK_Return};
    case KeyStep::Tab: return {0, XK_Tab};
    case KeyStep::Backspace: return {0, XK_BackSpace};
    case KeyStep::Escape: return {0, XK_Escape};
    case KeyStep::Char:
    case KeyStep::ControlKey: break;
    }
    return {step.ch, NoSymbol};
}

// The keymap of one keyboard, as fetched for one burst: XKB's own record,
// which our bindings are written into, and the table our lookups read.
class Keymap {
public:
    Keymap(Display* dpy, int device) {
        xkb_ = XkbGetMap(dpy, XkbAllClientInfoMask | XkbAllServerInfoMask, static_cast<unsigned>(device));
        if (!xkb_) return;
        // A keymap the server sent without some of its parts (XWayland's
        // core keyboard can be one) is no keymap to type with.
        if (!xkb_->map || !xkb_->map->key_sym_map || !xkb_->map->modmap || !xkb_->map->types) {
            XkbFreeKeyboard(xkb_, 0, True);
            xkb_ = nullptr;
            return;
        }
        view_.emplace(read(xkb_));
    }
    ~Keymap() {
        if (xkb_) XkbFreeKeyboard(xkb_, 0, True);
    }
    Keymap(const Keymap&) = delete;
    Keymap& operator=(const Keymap&) = delete;

    explicit operator bool() const { return xkb_ != nullptr; }
    XkbDescPtr desc() const { return xkb_; }
    const KeymapView& view() const { return *view_; }
    const KeymapView* operator->() const { return &*view_; }

    bool find(const Need& need, int group, unsigned locked, const std::vector<KeyCode>& skip, Stroke& out) const {
        return view_->find([&](unsigned long ks) { return need.matches(ks); }, group, locked, skip, out);
    }

private:
    static KeymapTable read(XkbDescPtr xkb) {
        KeymapTable t;
        t.minKey = xkb->min_key_code;
        for (int i = 0; i < xkb->map->num_types; ++i) {
            const XkbKeyTypeRec& type = xkb->map->types[i];
            KeymapTable::Type& out = t.types.emplace_back();
            out.levels = type.num_levels;
            out.mask = type.mods.mask;
            for (int e = 0; e < type.map_count; ++e)
                out.map.push_back({static_cast<bool>(type.map[e].active), type.map[e].mods.mask, type.map[e].level});
        }
        const XkbServerMapPtr server = xkb->server;
        const bool serverParts = server && server->key_acts && server->vmodmap;
        for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
            KeymapTable::Key& key = t.keys.emplace_back();
            const int groups = XkbKeyNumGroups(xkb, kc);
            for (int g = 0; g < groups; ++g) {
                KeymapTable::Key::Group& group = key.groups.emplace_back();
                group.type = XkbKeyKeyTypeIndex(xkb, kc, g);
                const int levels = XkbKeyKeyType(xkb, kc, g)->num_levels;
                for (int level = 0; level < levels; ++level) group.syms.push_back(XkbKeySymEntry(xkb, kc, level, g));
            }
            const unsigned info = XkbKeyGroupInfo(xkb, kc);
            switch (XkbOutOfRangeGroupAction(info)) {
            case XkbClampIntoRange: key.outOfRange = KeymapTable::OutOfRange::Clamp; break;
            case XkbRedirectIntoRange: key.outOfRange = KeymapTable::OutOfRange::Redirect; break;
            default: break;
            }
            key.redirectTo = XkbOutOfRangeGroupNumber(info);
            key.modmap = xkb->map->modmap[kc];
            const bool actions = server && server->key_acts && XkbKeyHasActions(xkb, kc);
            if (actions)
                key.action = XkbKeyActionEntry(xkb, kc, 0, 0)->type == XkbSA_SetMods ? KeymapTable::Action::SetMods
                                                                                     : KeymapTable::Action::Other;
            // Spare only when the server told of the key's actions and virtual
            // modifiers too: a keymap without them has no spare keycode.
            key.spare = serverParts && groups == 0 && key.modmap == 0 && server->vmodmap[kc] == 0 && !actions;
        }
        return t;
    }

    XkbDescPtr xkb_ = nullptr;
    std::optional<KeymapView> view_;
};

// Keymap requests are checked with a handler of our own, so that a server
// that refuses one does not end the program.
int gError = 0;
int recordError(Display*, XErrorEvent* e) {
    gError = e->error_code;
    return 0;
}

// Sends the changes of the given keys, which are all ours, to `device`: one
// request per run of neighbouring keycodes, so that every client re-reads the
// keymap once per run, and no key that is not ours is written back.
void changeKeys(Display* dpy, XkbDescPtr xkb, std::vector<KeyCode> codes, unsigned what, unsigned device) {
    std::sort(codes.begin(), codes.end());
    const unsigned short own = xkb->device_spec;
    xkb->device_spec = static_cast<unsigned short>(device);
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t j = i + 1;
        while (j < codes.size() && codes[j] == codes[j - 1] + 1) ++j;
        const auto first = static_cast<unsigned char>(codes[i]);
        const auto num = static_cast<unsigned char>(j - i);
        XkbMapChangesRec changes{};
        changes.changed = static_cast<unsigned short>(what);
        if (what & XkbKeySymsMask) changes.first_key_sym = first, changes.num_key_syms = num;
        if (what & XkbModifierMapMask) changes.first_modmap_key = first, changes.num_modmap_keys = num;
        if (what & XkbKeyActionsMask) changes.first_key_act = first, changes.num_key_acts = num;
        XkbChangeMap(dpy, xkb, &changes);
        i = j;
    }
    xkb->device_spec = own;
}

// Waits until the server has handled what was sent; false if it refused any.
bool syncChecked(Display* dpy) {
    auto* previous = XSetErrorHandler(recordError);
    gError = 0;
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return gError == 0;
}

// Spare keycodes for `wanted` characters: spare on the core keyboard too,
// which our changes go through (read only when something needs a keycode: a
// round trip before the first key otherwise); too few, and ours that clients
// have had time to read, and that the rest of the burst does not use, take
// new characters, the longest unused first.
std::vector<KeyCode> freeKeycodes(Display* dpy, int xtestId, const KeymapView& map, SpareKeycodes& bound,
                                  std::size_t wanted, const std::vector<Need>& needs,
                                  const std::vector<KeyCode>& held) {
    std::vector<KeyCode> spares;
    if (wanted > 0) {
        spares = map.spares();
        // A key with nothing on it may still be held (a key the layout lacks).
        std::erase_if(spares, [&](KeyCode kc) { return std::find(held.begin(), held.end(), kc) != held.end(); });
        if (xtestId != XkbUseCoreKbd) {
            Keymap core(dpy, XkbUseCoreKbd);
            std::erase_if(spares, [&](KeyCode kc) { return !core || !core->spare(kc); });
        }
    }
    std::vector<KeyCode> free = pickSpares(spares, std::min(wanted, spares.size()));
    if (free.size() < wanted) {
        std::vector<Sym> needed;
        needed.reserve(needs.size());
        for (const Need& n : needs) needed.push_back(n.bindAs());
        bound.reuseSettled(free, wanted, needed, Clock::now());
    }
    return free;
}

// Writes into `xkb` the Control key we make (`makeControl`) and then the
// `missing` characters, each on the next of `free`, until the keycodes run
// out; records them in `bound` and their keycodes in `changed`. Gives the
// parts of the keymap that changed (XkbKeySymsMask and more).
unsigned bindKeys(XkbDescPtr xkb, const std::vector<KeyCode>& free, bool makeControl,
                  const std::vector<SpareSyms>& missing, SpareKeycodes& bound, std::vector<KeyCode>& changed) {
    std::size_t used = 0;
    unsigned what = XkbKeySymsMask;
    auto bindSpare = [&](KeySym ks, KeySym upper, bool control) -> bool {
        if (used >= free.size()) return false;
        const KeyCode kc = free[used++];
        const int width = upper == NoSymbol ? 1 : 2;
        int types[XkbNumKbdGroups] = {width == 1 ? XkbOneLevelIndex : XkbAlphabeticIndex};
        XkbMapChangesRec unused{};
        if (XkbChangeTypesOfKey(xkb, kc, 1, XkbGroup1Mask, types, &unused) != Success) return false;
        KeySym* syms = XkbResizeKeySyms(xkb, kc, width);
        if (!syms) return false;
        syms[0] = ks;
        if (width == 2) syms[1] = upper;
        if (control) {
            // A key that holds Control, for a keymap that has none.
            xkb->map->modmap[kc] = ControlMask;
            what |= XkbModifierMapMask;
            if (XkbAction* act = XkbResizeKeyActions(xkb, kc, 1)) {
                act->mods.type = XkbSA_SetMods;
                act->mods.flags = XkbSA_ClearLocks;
                act->mods.mask = act->mods.real_mods = ControlMask;
                what |= XkbKeyActionsMask;
            }
        }
        changed.push_back(kc);
        bound.bind(kc, ks, upper, Clock::now());
        return true;
    };
    if (makeControl) bindSpare(XK_Control_L, NoSymbol, true);
    for (const SpareSyms& m : missing)
        if (!bindSpare(m.lower, m.upper, false)) break;
    return what;
}

// The modifier keys the user holds, released before our first key and
// pressed again after the last, and Caps Lock, unlocked for the burst. A key
// that is still down after its release (the server would not let ours
// release it) is not pressed again.
class UserKeys {
public:
    // `down`: the keys down as the burst begins.
    UserKeys(Display* dpy, bool capsLocked, std::vector<KeyCode> down)
        : dpy_(dpy), capsLocked_(capsLocked), down_(std::move(down)) {}

    // Before our first key; `modifierKeys()` gives the keys that set one of
    // kHeldMods (asked only while some key is down).
    template <class ModifierKeys>
    void begin(ModifierKeys modifierKeys) {
        if (begun_) return;
        begun_ = true;
        if (!down_.empty())
            for (KeyCode kc : modifierKeys())
                if (std::find(down_.begin(), down_.end(), kc) != down_.end()) held_.push_back(kc);
        if (!held_.empty()) {
            char keys[32];
            for (KeyCode kc : held_) XTestFakeKeyEvent(dpy_, kc, False, CurrentTime);
            XSync(dpy_, False);
            XQueryKeymap(dpy_, keys);
            std::erase_if(held_, [&](KeyCode kc) { return keys[kc / 8] & (1 << (kc % 8)); });
        }
        if (capsLocked_) XkbLockModifiers(dpy_, XkbUseCoreKbd, LockMask, 0);
    }

    // After our last key, if there was a first.
    void end() {
        if (!begun_) return;
        for (KeyCode kc : held_) XTestFakeKeyEvent(dpy_, kc, True, CurrentTime);
        if (capsLocked_) XkbLockModifiers(dpy_, XkbUseCoreKbd, LockMask, LockMask);
    }

    const std::vector<KeyCode>& down() const { return down_; }

private:
    Display* dpy_;
    bool capsLocked_;
    std::vector<KeyCode> down_;
    bool begun_ = false;
    std::vector<KeyCode> held_;
};

// The keys down now: one look at the keyboard.
std::vector<KeyCode> keysDownNow(Display* dpy) {
    char keys[32] = {};
    XQueryKeymap(dpy, keys);
    return keysDown(keys);
}

}  // namespace

struct X11KeyInjector::Cache {
    std::unique_ptr<Keymap> xtest;      // null: to be read
    std::vector<KeyCode> modifierKeys;  // the keys that set one of kHeldMods
    bool modifiersRead = false;
    // Read again when next asked for: dropped only then, never while a
    // burst still holds it.
    bool keymapStale = false;

    void changed() {
        keymapStale = true;
        modifiersRead = false;
    }

    // The XTEST keyboard's keymap; null when the server sends none we can use.
    Keymap* keymap(Display* dpy, int device) {
        if (keymapStale) xtest.reset(), keymapStale = false;
        if (!xtest) {
            xtest = std::make_unique<Keymap>(dpy, device);
            if (!*xtest) {
                xtest.reset();
                return nullptr;
            }
        }
        return xtest.get();
    }
    const std::vector<KeyCode>& modifiers(Display* dpy) {
        if (modifiersRead) return modifierKeys;
        modifierKeys.clear();
        if (XModifierKeymap* mm = XGetModifierMapping(dpy)) {
            for (int m = 0; m < 8; ++m) {
                if (!((1u << m) & kHeldMods)) continue;
                for (int k = 0; k < mm->max_keypermod; ++k) {
                    const KeyCode kc = mm->modifiermap[m * mm->max_keypermod + k];
                    if (kc && std::find(modifierKeys.begin(), modifierKeys.end(), kc) == modifierKeys.end())
                        modifierKeys.push_back(kc);
                }
            }
            XFreeModifiermap(mm);
            modifiersRead = true;
        }
        return modifierKeys;
    }
};

X11KeyInjector::X11KeyInjector() : cache_(std::make_unique<Cache>()) {
    Display* dpy = display_.get();
    if (!dpy) return;
    int ev = 0, err = 0, maj = 0, min = 0;
    int opcode = 0, xkbEvent = 0, xkbError = 0, kmaj = XkbMajorVersion, kmin = XkbMinorVersion;
    xtest_ = XTestQueryExtension(dpy, &ev, &err, &maj, &min) &&
             XkbQueryExtension(dpy, &opcode, &xkbEvent, &xkbError, &kmaj, &kmin);
    if (!xtest_) return;
    xtestId_ = xtestDevice();
    xkbEvent_ = xkbEvent;
    // Told of every change of the XTEST keyboard's keymap (a layout loaded,
    // ours), so that the kept one is read again. Not of the core keyboard's:
    // that one takes the keymap of whichever keyboard was used last, so it
    // would say "new keyboard" at every press of a real key.
    constexpr unsigned kMapEvents = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(dpy, static_cast<unsigned>(xtestId_), kMapEvents, kMapEvents);
    // Told of every change of the locked group and modifiers, so that the
    // state read before a burst is kept until one comes: then no question
    // goes to the server before the first key. (The events themselves are
    // no record of the state: at a lock change the server may report its
    // keyboards' states in turn, and the last one need not be the one keys
    // are typed with. So an event only says "ask again".)
    constexpr unsigned long kLocks = XkbGroupLockMask | XkbModifierLockMask;
    XkbSelectEventDetails(dpy, XkbUseCoreKbd, XkbStateNotify, kLocks, kLocks);
    // Our own fake keys never block on a grab of the server.
    XTestGrabControl(dpy, True);
    XFlush(dpy);
}

void X11KeyInjector::drainEvents() {
    Display* dpy = display_.get();
    while (XPending(dpy) > 0) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == xkbEvent_ && reinterpret_cast<const XkbAnyEvent&>(ev).xkb_type == XkbStateNotify) {
            locksKnown_ = false;
            continue;
        }
        if (ev.type == MappingNotify || ev.type == xkbEvent_) cache_->changed();
    }
}

X11KeyInjector::~X11KeyInjector() { restoreKeymap(); }

int X11KeyInjector::xtestDevice() {
    // The keys we send come from the XTEST keyboard, so its keymap is the one
    // that decides what they type.
    int id = XkbUseCoreKbd;
    int n = 0;
    XIDeviceInfo* info = XIQueryDevice(display_.get(), XIAllDevices, &n);
    if (!info) return id;
    for (int i = 0; i < n; ++i)
        if (info[i].use == XISlaveKeyboard && std::strstr(info[i].name, "XTEST")) {
            id = info[i].deviceid;
            break;
        }
    XIFreeDeviceInfo(info);
    return id;
}

void X11KeyInjector::keepBindings(bool kept) {
    bound_.keep(kept);
    // No longer kept: each goes back once clients have had time to read it.
    scheduleNext();
}

void X11KeyInjector::releaseBindings(bool all) {
    if (bound_.empty() || !ok() || (!all && bound_.kept())) return;
    drainEvents();
    const auto now = Clock::now();
    Display* dpy = display_.get();
    Keymap map(dpy, xtestId_);
    if (!map) return;
    XkbDescPtr xkb = map.desc();
    // A keymap loaded meanwhile (a layout change) has replaced ours: then
    // the keycode is not ours to clear.
    bound_.forget([&](const SpareKeycodes::Binding& b) { return !map->holds(b.code, b.keysym, b.upper); });
    std::vector<KeyCode> codes;
    unsigned what = XkbKeySymsMask;
    for (const SpareKeycodes::Binding& b : bound_.release(all, now)) {
        int types[XkbNumKbdGroups] = {XkbOneLevelIndex};
        XkbMapChangesRec unused{};
        XkbChangeTypesOfKey(xkb, b.code, 0, XkbGroup1Mask, types, &unused);
        codes.push_back(b.code);
        if (xkb->map->modmap[b.code]) {
            xkb->map->modmap[b.code] = 0;
            what |= XkbModifierMapMask;
        }
        if (xkb->server && xkb->server->key_acts && XkbKeyHasActions(xkb, b.code)) {
            xkb->server->key_acts[b.code] = 0;
            what |= XkbKeyActionsMask;
        }
    }
    if (codes.empty()) return;
    cache_->changed();
    changeKeys(dpy, xkb, codes, what, static_cast<unsigned>(xtestId_));
    if (xtestId_ != XkbUseCoreKbd) changeKeys(dpy, xkb, codes, what, XkbUseCoreKbd);
    syncChecked(dpy);
}

void X11KeyInjector::scheduleNext() {
    if (!schedule_) return;
    const int delay = bound_.timerDelayMs(!pending_.empty(), Clock::now());
    if (delay >= 0) schedule_(delay);
}

void X11KeyInjector::onTimer() {
    if (!ok()) return;
    if (!pending_.empty()) typeSteps(std::exchange(pending_, {}), false);
    if (pending_.empty()) releaseBindings(false);
    scheduleNext();
}

void X11KeyInjector::restoreKeymap(const Wait& wait) {
    if (!ok()) return;
    // False when the wait was cut short.
    auto settleAll = [&] {
        const auto until = bound_.allSettledAt(Clock::now());
        if (wait) return wait(until);
        std::this_thread::sleep_until(until);
        return true;
    };
    // What still waits for keycodes is typed first: it was asked for.
    for (int round = 0; !pending_.empty() && round < 64; ++round) {
        if (!settleAll()) break;
        typeSteps(std::exchange(pending_, {}), true);
    }
    pending_.clear();
    settleAll();
    // Whether the wait ran its course or not, the keymap goes back.
    releaseBindings(true);
}

void X11KeyInjector::SendKeys(std::string_view text, bool wait) {
    if (!ok()) return;
    std::vector<KeyStep> plan = planKeystrokes(text);
    if (!pending_.empty()) {
        // Behind what waits for keycodes, so that the order stays.
        pending_.insert(pending_.end(), plan.begin(), plan.end());
        return;
    }
    typeSteps(std::move(plan), wait);
}

// One burst: the user's group, locked modifiers and held keys as it began,
// the group it has locked, and how far it has come.
struct X11KeyInjector::Burst {
    Burst(Display* d, std::vector<KeyStep> steps, const LockState& st, std::vector<KeyCode> down)
        : dpy(d),
          plan(std::move(steps)),
          userGroup(st.group),
          locked(st.mods & ~static_cast<unsigned>(LockMask) & 0xffu),
          lockedGroup(userGroup),
          user{d, (st.mods & LockMask) != 0, std::move(down)} {}

    bool done() const { return next >= plan.size(); }

    // The held keys go down again while the burst's group is still locked: a
    // client that turns keys into characters only later, with the group of
    // the last key it was sent (Wine), then reads the burst in that group.
    void end() {
        user.end();
        if (lockedGroup != userGroup) XkbLockGroup(dpy, XkbUseCoreKbd, static_cast<unsigned>(userGroup));
    }

    Display* dpy;
    std::vector<KeyStep> plan;
    const int userGroup;
    const unsigned locked;  // locked modifiers other than Caps Lock
    int lockedGroup;
    UserKeys user;
    std::size_t next = 0;
};

// One part of a burst, typed with the keymap as it is now: what the rest of
// the burst needs, the group for all of it, and what no key types.
struct X11KeyInjector::Part {
    explicit Part(Keymap& m) : map(m) {}

    Keymap& map;
    std::vector<Need> needs;  // in order of first use
    bool control = false;     // a step holds Control
    int group = 0;
    std::vector<SpareSyms> missing;
    bool makeControl = false;  // a Control key of ours is needed
    bool changed = false;      // bindings were written for this part
    KeyCode controlKey = 0;
    std::vector<KeyCode> held;  // the keys the user holds
    // Our keycodes and the held keys, which no character is looked for on.
    std::vector<KeyCode> ours;
};

void X11KeyInjector::typeSteps(std::vector<KeyStep> plan, bool wait) {
    Display* dpy = display_.get();
    if (plan.empty()) return;
    drainEvents();

    // The locked group and modifiers, asked only when they changed since
    // they were last read (a burst that locks another group or unlocks Caps
    // Lock makes the next one ask too).
    if (!locksKnown_) {
        XkbStateRec st{};
        XkbGetState(dpy, XkbUseCoreKbd, &st);
        locks_ = {st.locked_group, st.locked_mods};
        locksKnown_ = true;
    }
    Burst burst(dpy, std::move(plan), locks_, keysDown_ ? keysDown_() : keysDownNow(dpy));
    // Part by part: binding keycodes makes a new keymap for the next one.
    for (bool more = true; more && !burst.done();) more = typePart(burst);
    burst.end();
    // One ordered burst, handed over at once.
    if (wait) XSync(dpy, False);
    else XFlush(dpy);
    scheduleNext();
}

bool X11KeyInjector::typePart(Burst& burst) {
    Keymap* kept = cache_->keymap(display_.get(), xtestId_);
    if (!kept) return false;
    Keymap& map = *kept;
    // Our bindings that a new keymap has replaced are gone.
    bound_.forget([&](const SpareKeycodes::Binding& b) { return !map->holds(b.code, b.keysym, b.upper); });
    Part part(map);
    part.held = burst.user.down();
    part.ours = keycodesToAvoid(bound_.codes(), part.held);
    planPart(burst, part);
    if (!bindPart(part)) return false;
    const std::size_t first = burst.next;
    typeReady(burst, part);
    return carryOn(burst, part, first);
}

SpareKeycodes::Binding* X11KeyInjector::boundStroke(Sym ks, Stroke& out) {
    bool shifted = false;
    SpareKeycodes::Binding* b = bound_.find(ks, shifted);
    if (b) out = {b->code, shifted ? static_cast<unsigned>(ShiftMask) : 0u};
    return b;
}

void X11KeyInjector::planPart(const Burst& burst, Part& part) {
    for (std::size_t i = burst.next; i < burst.plan.size(); ++i) {
        const Need n = needFor(burst.plan[i]);
        if (std::find(part.needs.begin(), part.needs.end(), n) == part.needs.end()) part.needs.push_back(n);
        part.control |= burst.plan[i].kind == KeyStep::ControlKey;
    }
    const Keymap& map = part.map;
    part.group = map->burstGroup(
        part.needs, [](const Need& n) { return [&n](unsigned long ks) { return n.matches(ks); }; }, burst.userGroup,
        burst.locked, part.ours);

    // What has no key: a spare keycode each, all bound at once.
    Stroke s;
    const bool shift = map->canHold(ShiftMask);
    for (const Need& n : part.needs) {
        if (map.find(n, part.group, burst.locked, part.ours, s) || boundStroke(n.bindAs(), s)) continue;
        const SpareSyms syms = spareSyms(n, shift);
        if (std::find(part.missing.begin(), part.missing.end(), syms) == part.missing.end())
            part.missing.push_back(syms);
    }
    part.makeControl = part.control && !map->modifierKey(ControlMask) && !bound_.codeOf(XK_Control_L);
}

bool X11KeyInjector::bindPart(Part& part) {
    Display* dpy = display_.get();
    const std::size_t wanted = part.missing.size() + (part.makeControl ? 1 : 0);
    std::vector<KeyCode> free = freeKeycodes(dpy, xtestId_, part.map.view(), bound_, wanted, part.needs, part.held);
    XkbDescPtr xkb = part.map.desc();
    std::vector<KeyCode> changedCodes;
    const unsigned what = bindKeys(xkb, free, part.makeControl, part.missing, bound_, changedCodes);
    part.changed = !changedCodes.empty();
    if (part.changed) {
        cache_->changed();  // read again at the next part or burst
        changeKeys(dpy, xkb, changedCodes, what, static_cast<unsigned>(xtestId_));
        if (!syncChecked(dpy)) {
            // Refused: take back whatever did get through.
            releaseBindings(true);
            return false;
        }
    }
    // The same change to the core keyboard. A change of the XTEST keyboard
    // alone reaches the core keyboard only with our first key, so clients
    // are told of it after that key: one that keeps a key table of its own,
    // rebuilt when told of a change (Wine), would read our keys with the old
    // table and drop them. The keys are typed through the XTEST keyboard
    // whatever becomes of this one.
    if (part.changed && xtestId_ != XkbUseCoreKbd) {
        changeKeys(dpy, xkb, changedCodes, what, XkbUseCoreKbd);
        syncChecked(dpy);
    }
    part.controlKey = part.makeControl ? bound_.codeOf(XK_Control_L) : part.map->modifierKey(ControlMask);
    part.ours = keycodesToAvoid(bound_.codes(), part.held);
    return true;
}

void X11KeyInjector::typeReady(Burst& burst, const Part& part) {
    Display* dpy = display_.get();
    const Keymap& map = part.map;
    // Presses or releases the keys that hold `mods`.
    auto hold = [&](unsigned mods, bool down) {
        for (unsigned m = 0; m < 8; ++m) {
            const unsigned bit = 1u << m;
            if (!(mods & bit)) continue;
            const KeyCode kc = bit == ControlMask ? part.controlKey : map->modifierKey(bit);
            XTestFakeKeyEvent(dpy, kc, down, CurrentTime);
        }
    };
    // A step whose character found no keycode ends this part of the burst.
    for (; !burst.done(); ++burst.next) {
        const KeyStep& step = burst.plan[burst.next];
        const Need n = needFor(step);
        Stroke stroke;
        if (!map.find(n, part.group, burst.locked, part.ours, stroke)) {
            SpareKeycodes::Binding* b = boundStroke(n.bindAs(), stroke);
            if (!b) break;
            b->used = Clock::now();
        }
        if (step.kind == KeyStep::ControlKey) {
            if (!part.controlKey) continue;  // nothing can hold Control: typed as nothing rather than a letter
            stroke.mods |= ControlMask;
        }
        burst.user.begin([&]() -> const std::vector<KeyCode>& { return cache_->modifiers(dpy); });
        if (part.group != burst.lockedGroup) {
            XkbLockGroup(dpy, XkbUseCoreKbd, static_cast<unsigned>(part.group));
            burst.lockedGroup = part.group;
        }
        hold(stroke.mods, true);
        XTestFakeKeyEvent(dpy, stroke.code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, stroke.code, False, CurrentTime);
        hold(stroke.mods, false);
    }
}

bool X11KeyInjector::carryOn(Burst& burst, const Part& part, std::size_t first) {
    if (burst.done()) return true;
    if (bound_.empty() && part.missing.empty()) return false;  // nothing more can be done
    if (bound_.empty()) {
        ++burst.next;  // a character no keycode could take at all
        return true;
    }
    if (burst.next != first || part.changed) return true;
    // Every keycode we could use holds a character clients may not have read
    // yet. The rest waits for them, without holding up the program; once all
    // have settled, all are free again.
    if (bound_.allSettled(Clock::now())) {
        releaseBindings(true);
        return true;
    }
    pending_.assign(burst.plan.begin() + static_cast<std::ptrdiff_t>(burst.next), burst.plan.end());
    return false;
}

}  // namespace gt::x11

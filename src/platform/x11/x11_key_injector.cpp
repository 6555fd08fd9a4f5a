#include "platform/x11/x11_key_injector.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <bit>
#include <cstring>

#include "platform/x11/x11_keysyms.h"

namespace gt::x11 {

namespace {

// Ranks the ways of typing a character: no modifiers before Shift before
// AltGr, the first group before the others.
int cost(const KeyStroke& s) {
    return s.group * 64 + std::popcount(s.mods) * 8 + (s.mods & ~ShiftMask ? 4 : 0);
}

}  // namespace

X11KeyInjector::X11KeyInjector() {
    Display* dpy = display_.get();
    if (!dpy) return;
    int ev = 0, err = 0, maj = 0, min = 0;
    xtest_ = XTestQueryExtension(dpy, &ev, &err, &maj, &min);
    int opcode = 0, xkbError = 0, kmaj = XkbMajorVersion, kmin = XkbMinorVersion;
    if (XkbQueryExtension(dpy, &opcode, &xkbEvent_, &xkbError, &kmaj, &kmin)) {
        XkbSelectEvents(dpy, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    } else {
        xkbEvent_ = -1;
    }
    // Our own fake keys never block on a grab of the server.
    XTestGrabControl(dpy, True);
}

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

void X11KeyInjector::rebuildIfMappingChanged() {
    Display* dpy = display_.get();
    while (XPending(dpy) > 0) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == MappingNotify) {
            XRefreshKeyboardMapping(&ev.xmapping);
            dirty_ = true;
        } else if (xkbEvent_ >= 0 && ev.type == xkbEvent_) {
            dirty_ = true;
        }
    }
    if (dirty_) rebuild();
}

void X11KeyInjector::rebuild() {
    dirty_ = false;
    Display* dpy = display_.get();
    table_.clear();
    spare_.clear();
    modKey_.fill(0);

    const unsigned parts = XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask | XkbVirtualModsMask;
    XkbDescPtr xkb = XkbGetMap(dpy, parts, static_cast<unsigned>(xtestDevice()));
    if (!xkb) xkb = XkbGetMap(dpy, parts, XkbUseCoreKbd);
    if (!xkb) return;

    for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
        const int groups = XkbKeyNumGroups(xkb, kc);
        bool any = false;
        for (int g = 0; g < groups; ++g) {
            XkbKeyTypePtr type = XkbKeyKeyType(xkb, kc, g);
            for (int level = 0; level < type->num_levels; ++level) {
                const KeySym ks = XkbKeySymEntry(xkb, kc, level, g);
                if (ks == NoSymbol) continue;
                any = true;
                if (g == 0 && level == 0) {
                    if (ks == XK_Return) returnKey_ = static_cast<KeyCode>(kc);
                    if (ks == XK_Tab) tabKey_ = static_cast<KeyCode>(kc);
                    if (ks == XK_BackSpace) backKey_ = static_cast<KeyCode>(kc);
                    if (ks == XK_Escape) escKey_ = static_cast<KeyCode>(kc);
                }
                const char32_t c = keysymToUcs(ks);
                if (!c) continue;
                // The modifiers that select this level: the simplest entry of
                // the key type's map, never one that needs Caps Lock.
                bool found = level == 0;
                unsigned mods = 0;
                for (int i = 0; i < type->map_count; ++i) {
                    const XkbKTMapEntryRec& e = type->map[i];
                    if (!e.active || e.level != level || (e.mods.mask & LockMask)) continue;
                    if (!found || std::popcount(e.mods.mask) < std::popcount(mods)) {
                        mods = e.mods.mask;
                        found = true;
                    }
                }
                if (!found) continue;
                KeyStroke s{static_cast<KeyCode>(kc), g, mods};
                auto it = table_.find(c);
                if (it == table_.end() || cost(s) < cost(it->second)) table_[c] = s;
            }
        }
        if (!any) spare_.push_back(static_cast<KeyCode>(kc));
    }
    XkbFreeKeyboard(xkb, 0, True);

    // A key that sets each real modifier, from the modifier map.
    if (XModifierKeymap* mm = XGetModifierMapping(dpy)) {
        for (int m = 0; m < 8; ++m)
            for (int k = 0; k < mm->max_keypermod; ++k)
                if (KeyCode kc = mm->modifiermap[m * mm->max_keypermod + k]) {
                    modKey_[static_cast<std::size_t>(m)] = kc;
                    break;
                }
        XFreeModifiermap(mm);
    }
    if (!returnKey_) returnKey_ = XKeysymToKeycode(dpy, XK_Return);
}

const KeyStroke* X11KeyInjector::strokeFor(char32_t c) {
    if (!ok()) return nullptr;
    rebuildIfMappingChanged();
    auto it = table_.find(c);
    return it == table_.end() ? nullptr : &it->second;
}

void X11KeyInjector::tap(const KeyStroke& s, int currentGroup, unsigned currentMods) {
    Display* dpy = display_.get();
    // Lock the group the key needs and hold its modifiers; the burst restores
    // both, in reverse order, right after the key.
    const bool switchGroup = s.group != currentGroup;
    if (switchGroup) XkbLockGroup(dpy, XkbUseCoreKbd, static_cast<unsigned>(s.group));
    std::vector<KeyCode> held;
    for (unsigned m = 0; m < 8; ++m) {
        const unsigned bit = 1u << m;
        if (!(s.mods & bit) || (currentMods & bit)) continue;
        if (KeyCode kc = modKey_[m]) {
            XTestFakeKeyEvent(dpy, kc, True, CurrentTime);
            held.push_back(kc);
        }
    }
    XTestFakeKeyEvent(dpy, s.code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, s.code, False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it) XTestFakeKeyEvent(dpy, *it, False, CurrentTime);
    if (switchGroup) XkbLockGroup(dpy, XkbUseCoreKbd, static_cast<unsigned>(currentGroup));
}

KeyCode X11KeyInjector::spareFor(char32_t c) {
    if (spare_.empty()) return 0;
    Display* dpy = display_.get();
    // Spare keycodes are used in turn, so that a client still reading an
    // earlier character sees its binding for a while longer.
    const KeyCode kc = spare_[nextSpare_++ % spare_.size()];
    KeySym syms[2] = {ucsToKeysym(c), ucsToKeysym(c)};
    XChangeKeyboardMapping(dpy, kc, 2, syms, 1);
    XSync(dpy, False);
    return kc;
}

void X11KeyInjector::type(char32_t c, int currentGroup, unsigned currentMods) {
    switch (c) {
        case U'\r':
        case U'\n':
            if (returnKey_) tap({returnKey_, currentGroup, 0}, currentGroup, currentMods);
            return;
        case U'\t':
            if (tabKey_) tap({tabKey_, currentGroup, 0}, currentGroup, currentMods);
            return;
        case 0x08:
            if (backKey_) tap({backKey_, currentGroup, 0}, currentGroup, currentMods);
            return;
        case 0x1b:
            if (escKey_) tap({escKey_, currentGroup, 0}, currentGroup, currentMods);
            return;
        default:
            break;
    }
    if (c >= 1 && c <= 26) {
        // A control character is Control plus the key that types its letter
        // (code 17 is Control + the key of "q").
        auto it = table_.find(U'a' + (c - 1));
        if (it == table_.end()) return;
        KeyStroke s = it->second;
        s.mods |= ControlMask;
        tap(s, currentGroup, currentMods);
        return;
    }
    if (c < 0x20 || c == 0x7f) return;
    auto it = table_.find(c);
    if (it != table_.end()) {
        tap(it->second, currentGroup, currentMods);
        return;
    }
    if (KeyCode kc = spareFor(c)) tap({kc, currentGroup, 0}, currentGroup, currentMods);
}

void X11KeyInjector::SendKeys(std::string_view text, bool wait) {
    if (!ok()) return;
    rebuildIfMappingChanged();
    Display* dpy = display_.get();
    XkbStateRec st{};
    XkbGetState(dpy, XkbUseCoreKbd, &st);
    const int group = st.locked_group;
    // Modifiers the user holds already need no second press; the others are
    // added per character.
    const unsigned held = st.base_mods;
    for (char32_t c : decodeUtf8(text)) type(c, group, held);
    // One ordered burst, handed over at once.
    if (wait)
        XSync(dpy, False);
    else
        XFlush(dpy);
}

}  // namespace gt::x11

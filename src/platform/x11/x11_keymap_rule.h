// Which key, level and group of a keyboard's keymap types a symbol, and with
// which modifiers - read from a plain table of the keymap (the X11 injector
// fills it from XKB), so that it can be checked without a display.
#pragma once

#include <algorithm>
#include <array>
#include <utility>
#include <bit>
#include <cstdint>
#include <vector>

namespace gt::x11 {

// The real modifiers, as X numbers them.
constexpr unsigned kShiftBit = 1u << 0;
constexpr unsigned kLockBit = 1u << 1;

struct KeymapTable {
    // A key type: which modifiers select which level.
    struct Type {
        struct Entry {
            bool active = true;
            unsigned mods = 0;
            int level = 0;
        };
        int levels = 1;
        unsigned mask = 0;  // the modifiers the type looks at
        std::vector<Entry> map;
    };
    // What a group beyond a key's own groups shows.
    enum class OutOfRange : std::uint8_t { Wrap, Clamp, Redirect };
    enum class Action : std::uint8_t { Nothing, SetMods, Other };
    struct Key {
        struct Group {
            int type = 0;                     // index into types
            std::vector<unsigned long> syms;  // one a level of its type
        };
        std::vector<Group> groups;
        OutOfRange outOfRange = OutOfRange::Wrap;
        int redirectTo = 0;
        std::uint8_t modmap = 0;          // the real modifiers the key sets
        Action action = Action::Nothing;  // its first action
        bool spare = false;               // nothing on it at all: no symbol, modifier or action
    };
    int minKey = 8;
    std::vector<Type> types;
    std::vector<Key> keys;  // keys[i] is keycode minKey + i
};

struct Stroke {
    std::uint8_t code = 0;
    unsigned mods = 0;
};

// The keys that are down, from the 32 bytes of XQueryKeymap (a bit a keycode).
inline std::vector<std::uint8_t> keysDown(const char (&bits)[32]) {
    std::vector<std::uint8_t> out;
    for (int kc = 0; kc < 256; ++kc)
        if ((static_cast<unsigned char>(bits[kc / 8]) >> (kc % 8)) & 1) out.push_back(static_cast<std::uint8_t>(kc));
    return out;
}

// The keycodes a burst types no character through: ours (their characters
// go through their bindings) and the keys the user holds. A fake press of a
// key that is down does nothing, and its release lifts the user's key, which
// then stops repeating and reads up while the finger is still on it; so a
// character on a held key goes through another keycode that types it, or a
// spare one bound to it. (Held modifier keys are released for the burst and
// pressed again after it; they type no character.)
inline std::vector<std::uint8_t> keycodesToAvoid(std::vector<std::uint8_t> ours,
                                                 const std::vector<std::uint8_t>& held) {
    for (std::uint8_t kc : held)
        if (std::find(ours.begin(), ours.end(), kc) == ours.end()) ours.push_back(kc);
    return ours;
}

class KeymapView {
public:
    explicit KeymapView(KeymapTable table) : t_(std::move(table)) {
        for (const KeymapTable::Key& k : t_.keys) groups_ = std::max(groups_, static_cast<int>(k.groups.size()));
        // One key that sets each real modifier: from the modifier map, a key
        // that sets exactly that modifier while held; one whose action is to
        // set it is best, one with another action (a lock or a latch would
        // stay) never.
        for (unsigned m = 0; m < 8; ++m) {
            int best = -1;
            for (int kc = minKey(); kc <= maxKey(); ++kc) {
                const KeymapTable::Key& k = key(kc);
                if (k.modmap != (1u << m) || k.action == KeymapTable::Action::Other) continue;
                const int score = k.action == KeymapTable::Action::SetMods ? 2 : 1;
                if (score > best) {
                    best = score;
                    modKey_[m] = static_cast<std::uint8_t>(kc);
                }
            }
        }
    }

    int minKey() const { return t_.minKey; }
    int maxKey() const { return t_.minKey + static_cast<int>(t_.keys.size()) - 1; }
    int groups() const { return std::max(groups_, 1); }
    std::uint8_t modifierKey(unsigned bit) const { return modKey_[static_cast<std::size_t>(std::countr_zero(bit))]; }

    bool canHold(unsigned mods) const {
        for (unsigned m = 0; m < 8; ++m)
            if ((mods & (1u << m)) && !modKey_[m]) return false;
        return true;
    }

    // The group a key shows while `group` is locked; -1 for a key with none.
    int effectiveGroup(int kc, int group) const {
        const KeymapTable::Key& k = key(kc);
        const int n = static_cast<int>(k.groups.size());
        if (n == 0) return -1;
        if (group < n) return group;
        switch (k.outOfRange) {
        case KeymapTable::OutOfRange::Clamp: return n - 1;
        case KeymapTable::OutOfRange::Redirect: return k.redirectTo < n ? k.redirectTo : 0;
        case KeymapTable::OutOfRange::Wrap: break;
        }
        return group % n;
    }

    // The key and modifiers that produce a symbol for which `matches` holds,
    // while `group` is locked and `locked` modifiers stay locked; the fewest
    // modifiers win, Shift before the others; the lowest keycode among equals.
    template <class Matches>
    bool find(Matches matches, int group, unsigned locked, const std::vector<std::uint8_t>& skip, Stroke& out) const {
        int bestCost = 1 << 20;
        for (int kc = minKey(); kc <= maxKey(); ++kc) {
            if (std::find(skip.begin(), skip.end(), kc) != skip.end()) continue;
            const int g = effectiveGroup(kc, group);
            if (g < 0) continue;
            const KeymapTable::Key::Group& kg = key(kc).groups[static_cast<std::size_t>(g)];
            const KeymapTable::Type& type = t_.types[static_cast<std::size_t>(kg.type)];
            for (int level = 0; level < type.levels; ++level) {
                if (!matches(level < static_cast<int>(kg.syms.size()) ? kg.syms[static_cast<std::size_t>(level)] : 0))
                    continue;
                unsigned mods = 0;
                if (!modsForLevel(type, level, locked, mods)) continue;
                const int cost = std::popcount(mods) * 2 + ((mods & ~kShiftBit) ? 1 : 0);
                if (cost < bestCost) {
                    bestCost = cost;
                    out = {static_cast<std::uint8_t>(kc), mods};
                }
            }
        }
        return bestCost < (1 << 20);
    }

    // One group for a whole burst: the user's when it has every one of
    // `needs`, otherwise the one that has the most (the user's among equals,
    // then the lowest). `matcher(need)` gives the test of a symbol for a need.
    template <class Needs, class Matcher>
    int burstGroup(const Needs& needs, Matcher matcher, int userGroup, unsigned locked,
                   const std::vector<std::uint8_t>& skip) const {
        int group = userGroup;
        int bestCount = -1;
        Stroke s;
        for (int i = -1; i < groups(); ++i) {
            const int g = i < 0 ? userGroup : i;
            int count = 0;
            for (const auto& n : needs) count += find(matcher(n), g, locked, skip, s);
            if (count > bestCount) {
                bestCount = count;
                group = g;
            }
            if (count == static_cast<int>(needs.size())) break;
        }
        return group;
    }

    bool spare(int kc) const { return kc >= minKey() && kc <= maxKey() && kc < 256 && key(kc).spare; }
    std::vector<std::uint8_t> spares() const {
        std::vector<std::uint8_t> out;
        for (int kc = minKey(); kc <= maxKey(); ++kc)
            if (spare(kc)) out.push_back(static_cast<std::uint8_t>(kc));
        return out;
    }

    // True while `kc` still carries exactly the symbols we gave it (`upper`
    // on the second level, or no second level when it is 0).
    bool holds(int kc, unsigned long ks, unsigned long upper) const {
        if (kc < minKey() || kc > maxKey()) return false;
        const KeymapTable::Key& k = key(kc);
        if (k.groups.size() != 1) return false;
        const KeymapTable::Key::Group& g = k.groups[0];
        const int width = upper == 0 ? 1 : 2;
        if (t_.types[static_cast<std::size_t>(g.type)].levels != width || g.syms.size() < 1) return false;
        return g.syms[0] == ks && (width == 1 || (g.syms.size() >= 2 && g.syms[1] == upper));
    }

private:
    const KeymapTable::Key& key(int kc) const { return t_.keys[static_cast<std::size_t>(kc - t_.minKey)]; }

    // The modifiers that select `level` of `type`, with `locked` modifiers on
    // as well; Lock is never used.
    bool modsForLevel(const KeymapTable::Type& type, int level, unsigned locked, unsigned& out) const {
        auto levelOf = [&](unsigned state) {
            const unsigned m = state & type.mask;
            for (const KeymapTable::Type::Entry& e : type.map)
                if (e.active && e.mods == m) return e.level;
            return 0;
        };
        bool found = false;
        auto consider = [&](unsigned mods) {
            if ((mods & kLockBit) || !canHold(mods) || levelOf(mods | locked) != level) return;
            if (!found || std::popcount(mods) < std::popcount(out)) {
                out = mods;
                found = true;
            }
        };
        consider(0);
        for (const KeymapTable::Type::Entry& e : type.map)
            if (e.active && e.level == level) consider(e.mods & ~locked);
        return found;
    }

    KeymapTable t_;
    int groups_ = 0;
    std::array<std::uint8_t, 8> modKey_{};
};

}  // namespace gt::x11

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/x11/x11_keymap_rule.h"

namespace {

using gt::x11::KeymapTable;
using gt::x11::KeymapView;
using gt::x11::Stroke;
using Codes = std::vector<std::uint8_t>;

constexpr unsigned kShift = 1u << 0, kLock = 1u << 1, kControl = 1u << 2, kMod5 = 1u << 7;
constexpr unsigned long kCyrShorti = 0x6ca, kCyrCapShorti = 0x6ea;

enum Type { OneLevel, TwoLevel, FourLevel, Alphabetic };

// A small Spanish keyboard with a Russian second group: "/" is Shift+7, "{"
// is AltGr+7 (Mod5), the "q" key types Cyrillic in the second group.
KeymapTable spanishRussian() {
    KeymapTable t;
    t.minKey = 8;
    t.types = {
        {1, 0, {}},
        {2, kShift, {{true, kShift, 1}}},
        {4, kShift | kMod5, {{true, kShift, 1}, {true, kMod5, 2}, {true, kShift | kMod5, 3}}},
        {2, kShift | kLock, {{true, kShift, 1}, {true, kLock, 1}}},
    };
    using A = KeymapTable::Action;
    using O = KeymapTable::OutOfRange;
    auto key = [&](std::vector<KeymapTable::Key::Group> groups, std::uint8_t modmap = 0, A action = A::Nothing) {
        KeymapTable::Key k;
        k.groups = std::move(groups);
        k.modmap = modmap;
        k.action = action;
        t.keys.push_back(k);
        return &t.keys.back();
    };
    key({{OneLevel, {0xffe2}}}, kShift);                            // 8: a Shift with no action
    key({{OneLevel, {0xffe1}}}, kShift, A::SetMods);                // 9: Shift_L
    key({{OneLevel, {0xfe03}}}, kMod5, A::SetMods);                 // 10: AltGr
    key({{OneLevel, {0xffe5}}}, kLock, A::Other);                   // 11: Caps Lock (locks)
    key({{FourLevel, {'7', '/', '{', 0}}});                         // 12
    key({{Alphabetic, {'q', 'Q'}}, {Alphabetic, {kCyrShorti, kCyrCapShorti}}});  // 13
    key({})->spare = true;                                          // 14
    key({})->spare = true;                                          // 15
    key({{OneLevel, {'{'}}});                                       // 16: "{" with no modifier at all
    key({{FourLevel, {0, 0, '}', 0}}});                             // 17: "}" with AltGr
    key({{TwoLevel, {0, '}'}}});                                    // 18: "}" with Shift
    key({{OneLevel, {'a'}}, {OneLevel, {'b'}}, {OneLevel, {'c'}}})->outOfRange = O::Clamp;  // 19
    KeymapTable::Key* r = key({{OneLevel, {'d'}}, {OneLevel, {'e'}}, {OneLevel, {'f'}}});  // 20
    r->outOfRange = O::Redirect;
    r->redirectTo = 1;
    key({{OneLevel, {'g'}}, {OneLevel, {'h'}}});                    // 21: wraps
    key({{TwoLevel, {0x20ac, 0}}});                                 // 22: one of our bindings
    return t;
}

TEST(KeymapView, FindsTheKeyAndTheFewestModifiersForASymbol) {
    const KeymapView view(spanishRussian());
    struct Case {
        unsigned long sym;
        int group;
        unsigned locked;
        Codes skip;
        bool found;
        Stroke stroke;
        const char* what;
    };
    const Case cases[] = {
        {'7', 0, 0, {}, true, {12, 0}, "the first level"},
        {'/', 0, 0, {}, true, {12, kShift}, "Shift+7 on a Spanish keyboard"},
        {'{', 0, 0, {16}, true, {12, kMod5}, "AltGr's level"},
        {'{', 0, 0, {}, true, {16, 0}, "a key with no modifier wins over AltGr"},
        {'}', 0, 0, {}, true, {18, kShift}, "Shift wins over another modifier, whatever the keycode"},
        {'{', 0, kMod5, {16}, true, {12, 0}, "AltGr locked: its level with no key held"},
        {'/', 0, kMod5, {}, false, {}, "AltGr locked: the Shift level is out of reach"},
        {'Q', 0, 0, {}, true, {13, kShift}, "a capital with Shift, never with Lock"},
        {kCyrShorti, 0, 0, {}, false, {}, "a character of another group"},
        {kCyrShorti, 1, 0, {}, true, {13, 0}, "found in its group"},
        {'7', 1, 0, {}, true, {12, 0}, "a key of one group shows it in every group"},
        {'/', 0, 0, {12}, false, {}, "our own keycodes are skipped"},
        {0, 0, 0, {}, false, {}, "an empty level types nothing"},
    };
    for (const Case& c : cases) {
        Stroke s;
        const bool found = view.find([&](unsigned long ks) { return ks != 0 && ks == c.sym; }, c.group, c.locked,
                                     c.skip, s);
        EXPECT_EQ(found, c.found) << c.what;
        if (found && c.found) {
            EXPECT_EQ(s.code, c.stroke.code) << c.what;
            EXPECT_EQ(s.mods, c.stroke.mods) << c.what;
        }
    }
}

// A key the user holds types nothing of ours: its character goes through
// another keycode that types it, or (none) through a spare one bound to it.
TEST(KeymapView, ACharacterOnAHeldKeyGoesThroughAnotherKeycode) {
    const KeymapView view(spanishRussian());
    struct Case {
        Codes held;
        unsigned long sym;
        bool found;  // false: a spare keycode is bound to it
        Stroke stroke;
        const char* what;
    };
    const Case cases[] = {
        {{}, '{', true, {16, 0}, "nothing held: the key with no modifier"},
        {{16}, '{', true, {12, kMod5}, "that key held: AltGr+7 types it"},
        {{12}, '{', true, {16, 0}, "7 held: the other key, as before"},
        {{12, 16}, '{', false, {}, "both held: a spare keycode"},
        {{18}, '}', true, {17, kMod5}, "a second keycode with another modifier"},
        {{12}, '/', false, {}, "Shift+7 while 7 is held: a spare keycode"},
        {{12}, '7', false, {}, "the held key's own character too"},
        {{13}, 'Q', false, {}, "a letter's capital on the held letter key"},
        {{9}, '/', true, {12, kShift}, "a held Shift is no reason: it is released for the burst"},
        {{13}, '7', true, {12, 0}, "another key held: nothing changes"},
    };
    for (const Case& c : cases) {
        Stroke s;
        const Codes avoid = gt::x11::keycodesToAvoid({22}, c.held);
        const bool found = view.find([&](unsigned long ks) { return ks == c.sym; }, 0, 0, avoid, s);
        EXPECT_EQ(found, c.found) << c.what;
        if (found && c.found) {
            EXPECT_EQ(std::pair(s.code, s.mods), std::pair(c.stroke.code, c.stroke.mods)) << c.what;
        }
    }
    EXPECT_EQ(gt::x11::keycodesToAvoid({22, 14}, {13, 22}), (Codes{22, 14, 13})) << "ours, then the held ones";
    char bits[32] = {};
    bits[40 / 8] = 1 << (40 % 8);
    bits[31] = static_cast<char>(0x80);
    EXPECT_EQ(gt::x11::keysDown(bits), (Codes{40, 255}));
}

TEST(KeymapView, AGroupBeyondAKeysOwnIsWrappedClampedOrRedirected) {
    const KeymapView view(spanishRussian());
    EXPECT_EQ(view.groups(), 3);
    struct Case {
        int key, group, shown;
    };
    const Case cases[] = {
        {19, 1, 1}, {19, 5, 2},  // clamped to the last
        {20, 2, 2}, {20, 3, 1},  // redirected
        {21, 3, 1}, {21, 2, 0},  // wrapped
        {14, 0, -1},             // no group at all
    };
    for (const Case& c : cases) EXPECT_EQ(view.effectiveGroup(c.key, c.group), c.shown) << c.key << "/" << c.group;
}

TEST(KeymapView, ABurstTakesTheUsersGroupUnlessAnotherTypesMoreOfIt) {
    const KeymapView view(spanishRussian());
    auto equal = [](unsigned long want) { return [want](unsigned long ks) { return ks != 0 && ks == want; }; };
    struct Case {
        std::vector<unsigned long> needs;
        int userGroup;
        int group;
        const char* what;
    };
    const Case cases[] = {
        {{'q', '7'}, 0, 0, "all in the user's group"},
        {{kCyrShorti, '7'}, 0, 1, "a Cyrillic letter: the group that has it"},
        {{'q', kCyrShorti}, 1, 1, "as many either way: the user's group"},
        {{'q', kCyrShorti}, 2, 2, "the user's group is the first asked"},
        {{'q', 'q', kCyrShorti, 'd'}, 1, 0, "the most of them"},
        {{0x20ad}, 1, 1, "none anywhere: the user's group"},
        {{}, 2, 2, "nothing to type"},
    };
    for (const Case& c : cases) EXPECT_EQ(view.burstGroup(c.needs, equal, c.userGroup, 0, {}), c.group) << c.what;
}

TEST(KeymapView, ModifierKeysSpareKeycodesAndOurBindings) {
    const KeymapView view(spanishRussian());
    EXPECT_EQ(view.modifierKey(kShift), 9) << "one that sets Shift by its action wins";
    EXPECT_EQ(view.modifierKey(kMod5), 10);
    EXPECT_EQ(view.modifierKey(kLock), 0) << "a key that locks would stay locked";
    EXPECT_TRUE(view.canHold(kShift | kMod5));
    EXPECT_FALSE(view.canHold(kShift | kControl)) << "no key holds Control";

    EXPECT_EQ(view.spares(), (Codes{14, 15}));
    EXPECT_FALSE(view.spare(7));
    EXPECT_FALSE(view.spare(300));

    EXPECT_TRUE(view.holds(22, 0x20ac, 0) == false) << "two levels where we gave one";
    EXPECT_TRUE(view.holds(16, '{', 0));
    EXPECT_TRUE(view.holds(13, 'q', 'Q') == false) << "a second group: a layout replaced it";
    EXPECT_TRUE(view.holds(18, 0, '}'));
    EXPECT_FALSE(view.holds(18, 0, 'x'));
    EXPECT_FALSE(view.holds(16, '}', 0));
}

TEST(KeymapView, AnEmptyKeymapHasNothing) {
    KeymapTable t;
    t.types = {{1, 0, {}}};
    const KeymapView view(t);
    Stroke s;
    EXPECT_FALSE(view.find([](unsigned long) { return true; }, 0, 0, {}, s));
    EXPECT_EQ(view.groups(), 1);
    EXPECT_TRUE(view.spares().empty());
    EXPECT_EQ(view.modifierKey(kShift), 0);
}

}  // namespace

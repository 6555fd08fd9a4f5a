// The Windows key events of a keystroke plan, replayed on made-up layouts by a
// small model of how Windows turns key events into characters: every text of
// both tables must come out exactly, whatever the layout, Caps Lock or the
// modifiers the user holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "forms/macro/dispatcher.h"
#include "base/keystroke_plan.h"
#include "base/virtual_keys.h"
#include "base/cp1252.h"
#include "base/utf8.h"

using namespace gt;
using namespace gt::vk;

namespace {

constexpr std::uint16_t kOem1 = 0xBA, kOem2 = 0xBF, kOem5 = 0xDC;

// One key of a layout: what it types plain, with Shift and with AltGr.
struct Row {
    std::uint16_t vk;
    std::uint16_t scan;
    char16_t plain, shifted, altGr = 0;
};

class FakeLayout final : public VirtualKeyLayout {
public:
    FakeLayout(const char* layoutName, std::vector<Row> rows) : name(layoutName), rows_(std::move(rows)) {}

    // A lie about one character, as Wine tells under some layouts: a virtual
    // key no real key sends (its own scan code may be made up as well).
    FakeLayout& claims(char16_t c, std::int16_t answer, std::uint16_t scan) {
        lies_[c] = answer;
        extraScans_[static_cast<std::uint16_t>(answer & 0xFF)] = scan;
        return *this;
    }

    std::int16_t keyScan(char16_t c) const override {
        if (auto it = lies_.find(c); it != lies_.end()) return it->second;
        for (const Row& r : rows_) {
            if (r.plain == c) return static_cast<std::int16_t>(r.vk);
            if (r.shifted == c) return static_cast<std::int16_t>(0x100 | r.vk);
            if (r.altGr && r.altGr == c) return static_cast<std::int16_t>(0x600 | r.vk);
        }
        return -1;
    }
    std::uint16_t scanCode(std::uint16_t vk) const override {
        if (auto it = extraScans_.find(vk); it != extraScans_.end()) return it->second;
        for (const Row& r : rows_)
            if (r.vk == vk) return r.scan;
        static const std::map<std::uint16_t, std::uint16_t> fixed = {
            {kReturn, 0x1C}, {kTab, 0x0F},     {kBack, 0x0E},     {kEscape, 0x01},
            {kShift, 0x2A},  {kLShift, 0x2A},  {kRShift, 0x36},   {kControl, 0x1D},
            {kLControl, 0x1D}, {kRControl, 0x1D}, {kLMenu, 0x38}, {kRMenu, 0x38},
            {kCapital, 0x3A}, {kLWin, 0x5B},   {kRWin, 0x5C}};
        auto it = fixed.find(vk);
        return it == fixed.end() ? 0 : it->second;
    }
    char16_t typedWithControl(std::uint16_t vk) const override {
        return controlCodes_ && vk >= 'A' && vk <= 'Z' ? vk - 'A' + 1 : 0;
    }
    // Control + a letter key types nothing (Wine under a layout with no
    // Latin letters).
    FakeLayout& withoutControlCodes() {
        controlCodes_ = false;
        return *this;
    }
    // What the real key `vk` types with Shift / AltGr, 0 if nothing.
    char16_t typed(std::uint16_t vk, bool shift, bool altGr) const {
        for (const Row& r : rows_)
            if (r.vk == vk) return altGr ? r.altGr : shift ? r.shifted : r.plain;
        return 0;
    }

    const char* name;

private:
    std::vector<Row> rows_;
    std::map<char16_t, std::int16_t> lies_;
    std::map<std::uint16_t, std::uint16_t> extraScans_;
    bool controlCodes_ = true;
};

// Letter keys: `letters` in the order of `vks`, scan codes from 0x10 upwards
// in the order given (the keyboard's own order does not matter here).
std::vector<Row> letterRows(const std::u16string& lower, const std::u16string& upper,
                            const std::string& vks) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < lower.size(); ++i)
        rows.push_back({static_cast<std::uint16_t>(vks[i]), static_cast<std::uint16_t>(0x10 + i),
                        lower[i], upper[i]});
    return rows;
}

std::vector<Row> withRows(std::vector<Row> a, const std::vector<Row>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string kLatinVks = "QWERTYUIOPASDFGHJKLZXCVBNM";
const std::u16string kLatinLower = u"qwertyuiopasdfghjklzxcvbnm";
const std::u16string kLatinUpper = u"QWERTYUIOPASDFGHJKLZXCVBNM";

std::vector<Row> digitRows(const std::u16string& plain, const std::u16string& shifted) {
    std::vector<Row> rows;
    const std::string vks = "1234567890";
    for (std::size_t i = 0; i < 10; ++i)
        rows.push_back({static_cast<std::uint16_t>(vks[i]), static_cast<std::uint16_t>(0x02 + i),
                        plain[i], shifted[i]});
    rows.push_back({kSpace, 0x39, u' ', u' '});
    return rows;
}

FakeLayout us() {
    return FakeLayout("us", withRows(withRows(letterRows(kLatinLower, kLatinUpper, kLatinVks),
                                              digitRows(u"1234567890", u"!@#$%^&*()")),
                                     {{kOem2, 0x35, u'/', u'?'}, {kOem1, 0x27, u';', u':'}}));
}
FakeLayout es() {
    auto rows = withRows(letterRows(kLatinLower, kLatinUpper, kLatinVks),
                         digitRows(u"1234567890", u"!\"\u00b7$%&/()="));
    rows[26 + 1].altGr = u'@';
    rows.push_back({kOem1, 0x1A, u'`', u'^'});
    rows.push_back({0xC0, 0x27, u'\u00f1', u'\u00d1'});
    return FakeLayout("es", rows);
}
FakeLayout fr() {  // AZERTY: letters move, digits need Shift, "/" is Shift+":"
    return FakeLayout(
        "fr", withRows(withRows(letterRows(u"azertyuiopqsdfghjklwxcvbnm",
                                           u"AZERTYUIOPQSDFGHJKLWXCVBNM", "AZERTYUIOPQSDFGHJKLWXCVBNM"),
                                digitRows(u"&\u00e9\"'(-\u00e8_\u00e7\u00e0", u"1234567890")),
                       {{kOem2, 0x34, u':', u'/'}, {0xDF, 0x35, u'!', u'\u00a7'}}));
}
FakeLayout de() {  // QWERTZ: Y and Z swapped, "/" is Shift+7
    return FakeLayout(
        "de", withRows(withRows(letterRows(u"qwertzuiopasdfghjklyxcvbnm",
                                           u"QWERTZUIOPASDFGHJKLYXCVBNM", "QWERTZUIOPASDFGHJKLYXCVBNM"),
                                digitRows(u"1234567890", u"!\"\u00a7$%&/()=")),
                       {{0xDB, 0x0C, u'\u00df', u'?'}}));
}
const std::u16string kCyrLower = u"\u0439\u0446\u0443\u043a\u0435\u043d\u0433\u0448\u0449\u0437"
                                 u"\u0444\u044b\u0432\u0430\u043f\u0440\u043e\u043b\u0434"
                                 u"\u044f\u0447\u0441\u043c\u0438\u0442\u044c";
std::u16string upperCyr() {
    std::u16string u = kCyrLower;
    for (char16_t& c : u) c = static_cast<char16_t>(c - 0x20);
    return u;
}
FakeLayout ru() {  // no Latin letter at all; "/" is Shift+"\"
    return FakeLayout("ru", withRows(withRows(letterRows(kCyrLower, upperCyr(), kLatinVks),
                                              digitRows(u"1234567890", u"!\"\u2116;%:?*()")),
                                     {{kOem5, 0x2B, u'\\', u'/'}, {kOem2, 0x35, u'.', u','}}));
}

// How Windows turns the events into characters for the focused window, for
// the part the injector relies on. Starts with Caps Lock and the held keys
// as given; a key that would be read as a shortcut types U+FFFF.
struct Keyboard {
    const FakeLayout& layout;
    std::set<std::uint16_t> down;
    bool caps = false;
    std::u32string typed;
    bool controlCodes = true;

    bool any(std::initializer_list<std::uint16_t> keys) const {
        return std::any_of(keys.begin(), keys.end(), [&](auto k) { return down.count(k) > 0; });
    }
    void apply(const KeyEvent& e) {
        if (e.unicode) {
            if (!e.up) typed.push_back(e.scan);
            return;
        }
        if (e.up) {
            down.erase(e.virtualKey);
            return;
        }
        down.insert(e.virtualKey);
        const bool shift = any({kShift, kLShift, kRShift});
        const bool altGr = any({kRMenu});
        const bool control = any({kControl, kLControl, kRControl}) && !altGr;
        const bool alt = any({kMenu, kLMenu}) || any({kLWin, kRWin});
        switch (e.virtualKey) {
            case kShift: case kLShift: case kRShift: case kControl: case kLControl:
            case kRControl: case kMenu: case kLMenu: case kRMenu: case kLWin: case kRWin:
            case kMask:
                return;
            case kCapital: caps = !caps; return;
            default: break;
        }
        if (alt) return typed.push_back(0xFFFF);
        if (control) {
            const bool letter = e.virtualKey >= 'A' && e.virtualKey <= 'Z';
            return typed.push_back(letter && !shift && controlCodes ? e.virtualKey - 'A' + 1 : 0xFFFF);
        }
        switch (e.virtualKey) {
            case kReturn: return typed.push_back(shift || altGr ? 0xFFFF : U'\r');
            case kTab: return typed.push_back(shift || altGr ? 0xFFFF : U'\t');
            case kBack: return typed.push_back(U'\b');
            case kEscape: return typed.push_back(U'\x1b');
            default: break;
        }
        if (layout.scanCode(e.virtualKey) != e.scan) return typed.push_back(0xFFFF);
        char16_t plain = layout.typed(e.virtualKey, false, false);
        const bool isLetter = plain != layout.typed(e.virtualKey, true, false) &&
                              e.virtualKey >= 'A' && e.virtualKey <= 'Z';
        const char16_t c = layout.typed(e.virtualKey, shift != (caps && isLetter && !altGr), altGr);
        typed.push_back(c ? c : 0xFFFF);
    }
};

std::u32string expectedText(std::string_view text) {
    std::u32string out;
    for (char32_t c : utf8::decode(text))
        if (c != 0 && !(c >= 28 && c <= 31) && c != 0x7F) out.push_back(c);
    return out;
}

std::vector<std::string> allTexts() {
    std::vector<std::string> texts;
    for (const auto& e : macro::kUserKeys)
        if (e.action == macro::KeyAction::Type) texts.emplace_back(e.text);
    for (const auto& e : macro::kGameMasterKeys) texts.emplace_back(e.text);
    texts.emplace_back(macro::kPegarText);
    texts.emplace_back(macro::kOcultarText);
    texts.emplace_back("\n\t\b\x1b");
    return texts;
}

const HeldKeys kHeldCases[] = {
    {},
    {true, {}},
    {false, {kLShift}},
    {true, {kRShift}},
    {false, {kLControl}},
    {false, {kLMenu}},
    {false, {kLControl, kRMenu}},  // AltGr
    {true, {kLWin, kLShift, kRControl}},
};

std::string show(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x20 || c == 0xFFFF) out += "<" + std::to_string(c) + ">";
        else utf8::append(out, c);
    }
    return out;
}

TEST(VirtualKeys, EveryTextOfBothTablesComesOutExactlyOnEveryLayoutAndKeyboardState) {
    const FakeLayout layouts[] = {
        us(), es(), fr(), de(), ru(),
        // Wine under "ru": "/" claimed by a function key with a scan code;
        // under "ru,us": a key of no keyboard without one.
        ru().claims(u'/', 0x185, 0x56), ru().claims(u'/', 0x0E1, 0),
        ru().withoutControlCodes()};
    for (const FakeLayout& layout : layouts) {
        for (const HeldKeys& held : kHeldCases) {
            for (const std::string& text : allTexts()) {
                Keyboard kb{layout, {held.modifiers.begin(), held.modifiers.end()}, held.capsLock, {},
                            layout.typedWithControl('Q') == 17};
                for (const KeyEvent& e : keyEvents(planKeystrokes(text), layout, held)) kb.apply(e);
                const std::string where = std::string(layout.name) + " caps=" +
                                          std::to_string(held.capsLock) + " held=" +
                                          std::to_string(held.modifiers.size()) + " text " +
                                          show(expectedText(text));
                EXPECT_EQ(show(kb.typed), show(expectedText(text))) << where;
                EXPECT_EQ(kb.caps, held.capsLock) << where;
                EXPECT_EQ(kb.down, (std::set<std::uint16_t>(held.modifiers.begin(),
                                                            held.modifiers.end())))
                    << where;
            }
        }
    }
}

bool anyUnicode(const std::vector<KeyEvent>& events) {
    return std::any_of(events.begin(), events.end(), [](const KeyEvent& e) { return e.unicode; });
}

TEST(VirtualKeys, LayoutKeysWhereTheLayoutHasThemUnicodePacketsOnlyWhereNot) {
    // The table's characters are real keys on the Latin layouts.
    for (const FakeLayout& layout : {us(), es(), fr(), de()})
        for (const std::string& text : allTexts())
            EXPECT_FALSE(anyUnicode(keyEvents(planKeystrokes(text), layout, {})))
                << layout.name << " " << text;

    // On es "/" is Shift+7 with its scan code, not a packet.
    EXPECT_EQ(keyEvents(planKeystrokes("/"), es(), {}),
              (std::vector<KeyEvent>{{kShift, 0x2A, false}, {'7', 0x08, false},
                                     {'7', 0x08, true}, {kShift, 0x2A, true}}));

    // Characters no key types: packets, a pair of halves outside the
    // basic plane; the Latin letters on ru.
    const KeyEvent n{0, u'\u00f1', false, false, true}, nUp{0, u'\u00f1', true, false, true};
    EXPECT_EQ(keyEvents(planKeystrokes("\u00f1"), us(), {}), (std::vector<KeyEvent>{n, nUp}));
    const auto astral = keyEvents(planKeystrokes("\xF0\x9F\x98\x80"), us(), {});
    ASSERT_EQ(astral.size(), 4u);
    EXPECT_EQ(astral[0].scan, 0xD83D);
    EXPECT_EQ(astral[2].scan, 0xDE00);
    const auto latinOnRu = keyEvents(planKeystrokes("B"), ru(), {});
    EXPECT_TRUE(latinOnRu.size() == 2 && anyUnicode(latinOnRu));

    // Keys no keyboard has, or without a scan code, carry no character.
    EXPECT_TRUE(anyUnicode(keyEvents(planKeystrokes("/"), ru().claims(u'/', 0x185, 0x56), {})));
    EXPECT_TRUE(anyUnicode(keyEvents(planKeystrokes("/"), ru().claims(u'/', 0x0E1, 0), {})));
    EXPECT_TRUE(anyUnicode(keyEvents(planKeystrokes("/"), us().claims(u'/', 0x0BF, 0), {})));
    // Nor does a character under Control or Alt alone.
    EXPECT_TRUE(anyUnicode(keyEvents(planKeystrokes("/"), us().claims(u'/', 0x2BF, 0x35), {})));
}

TEST(VirtualKeys, ControlCodesAreControlPlusTheLettersKeyOfTheLayout) {
    auto controlQ = [](const FakeLayout& layout) {
        const auto e = keyEvents(planKeystrokes(macro::kPegarText), layout, {});
        return e.size() == 4 && e[0] == KeyEvent{kControl, 0x1D, false} &&
                       e[3] == KeyEvent{kControl, 0x1D, true} && !e[1].up && e[2].up
                   ? e[1]
                   : KeyEvent{};
    };
    EXPECT_EQ(controlQ(us()), (KeyEvent{'Q', 0x10, false}));
    EXPECT_EQ(controlQ(fr()), (KeyEvent{'Q', 0x1A, false}));  // where AZERTY has its Q
    EXPECT_EQ(controlQ(ru()), (KeyEvent{'Q', 0x10, false}));  // the key named Q
    // Where Control + that key types no control code, a packet of it.
    const auto packet = keyEvents(planKeystrokes(macro::kPegarText), ru().withoutControlCodes(), {});
    EXPECT_EQ(packet, (std::vector<KeyEvent>{{0, 17, false, false, true}, {0, 17, true, false, true}}));
    EXPECT_EQ(describe(planKeystrokes("\n")), "{Ctrl+j}");
    const auto lf = keyEvents(planKeystrokes("\n"), de(), {});
    ASSERT_EQ(lf.size(), 4u);
    EXPECT_EQ(lf[1].virtualKey, 'J');
}

TEST(VirtualKeys, CapsLockAndHeldModifiersAreSetAsideForTheBatchAndRestoredAfter) {
    const HeldKeys held{true, {kRMenu, kLShift}};
    const auto e = keyEvents(planKeystrokes("/"), es(), held);
    const std::vector<KeyEvent> want = {
        {kMask, 0, false},          {kMask, 0, true},        // Alt's release opens no menu
        {kRMenu, 0x38, true, true}, {kLShift, 0x2A, true},   // released, last pressed first
        {kCapital, 0x3A, false},    {kCapital, 0x3A, true},  // Caps Lock off
        {kShift, 0x2A, false},      {'7', 0x08, false},      {'7', 0x08, true},
        {kShift, 0x2A, true},                                //
        {kCapital, 0x3A, false},    {kCapital, 0x3A, true},  // Caps Lock on again
        {kLShift, 0x2A, false},     {kRMenu, 0x38, false, true},
        {kMask, 0, false},          {kMask, 0, true}};
    EXPECT_EQ(e, want);

    // Nothing to type: nothing is touched.
    EXPECT_TRUE(keyEvents(planKeystrokes(""), es(), held).empty());
    EXPECT_TRUE(keyEvents(planKeystrokes("\x7f"), es(), held).empty());
    // Shift alone needs no mask key.
    const auto s = keyEvents(planKeystrokes("a"), us(), {false, {kRShift}});
    EXPECT_EQ(s.front(), (KeyEvent{kRShift, 0x36, true}));
    EXPECT_EQ(s.back(), (KeyEvent{kRShift, 0x36, false}));
}

}  // namespace

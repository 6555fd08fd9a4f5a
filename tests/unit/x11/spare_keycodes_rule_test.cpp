#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/x11/x11_spare_keycodes_rule.h"

namespace {

using gt::x11::kControlSym;
using gt::x11::kNoSym;
using gt::x11::SpareKeycodes;
using gt::x11::Sym;
using Codes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// The virtual clock: milliseconds since an arbitrary start.
SpareKeycodes::TimePoint at(std::chrono::milliseconds ms) { return SpareKeycodes::TimePoint{} + 1h + ms; }

constexpr Sym kA = 'a', kCapA = 'A', kSlash = '/', kEuro = 0x20ac, kN = 0xf1;

TEST(SpareKeycodes, PicksNeighboursFromTheShortestRunThatHoldsThem) {
    struct Case {
        Codes spares;
        std::size_t n;
        Codes picked;
        const char* what;
    };
    const Case cases[] = {
        {{8, 9, 10, 20, 21, 40}, 2, {20, 21}, "the shortest run that holds two"},
        {{8, 9, 10, 20, 21, 40}, 1, {40}, "a lone keycode before breaking a run"},
        {{8, 9, 10, 20, 21, 40}, 3, {8, 9, 10}, "the one run of three"},
        {{8, 9, 10, 20, 21, 40}, 5, {8, 9, 10, 20, 21}, "no run holds five: the longest runs first"},
        {{8, 9, 10, 20, 21, 40}, 9, {8, 9, 10, 20, 21, 40}, "fewer than asked: all of them"},
        {{}, 2, {}, "none spare"},
        {{8, 9}, 0, {}, "none asked"},
    };
    for (const Case& c : cases) EXPECT_EQ(gt::x11::pickSpares(c.spares, c.n), c.picked) << c.what;
}

// Bindings made at the given times: keycode 100+i gets syms[i].
struct Fixture {
    SpareKeycodes keys;
    Fixture(std::vector<std::pair<Sym, int>> made) {
        std::uint8_t code = 100;
        for (auto [sym, ms] : made)
            keys.bind(code++, sym, sym == kA ? kCapA : kNoSym, at(std::chrono::milliseconds(ms)));
    }
};

TEST(SpareKeycodes, ReusesOnlySettledUnneededKeycodesTheLongestUnusedFirst) {
    struct Case {
        std::vector<std::pair<Sym, int>> made;  // keysym, time of last use (ms)
        Codes spare;                            // already free
        std::size_t wanted;
        std::vector<Sym> needed;
        int now;
        Codes free;  // what the burst gets
        const char* what;
    };
    const Case cases[] = {
        {{{kSlash, 0}, {kEuro, 500}, {kN, 100}}, {}, 2, {'x', 'y'}, 3000, {100, 102},
         "the longest unused first, not the order of binding"},
        {{{kSlash, 0}, {kEuro, 500}}, {}, 2, {'x', 'y'}, 2400, {100},
         "one not yet read (1.9 s) stays bound"},
        {{{kSlash, 0}, {kEuro, 0}}, {}, 1, {'x'}, 1999, {}, "nothing has settled: nothing taken"},
        {{{kSlash, 0}, {kEuro, 0}}, {}, 1, {'x'}, 2000, {100}, "settled at exactly the settle time"},
        {{{kSlash, 0}, {kEuro, 100}}, {}, 2, {kSlash, 'x'}, 3000, {101},
         "one the burst itself types is kept"},
        {{{kA, 0}, {kEuro, 100}}, {}, 1, {kCapA}, 3000, {101}, "a letter's capital counts as its use"},
        {{{kControlSym, 0}, {kEuro, 100}}, {}, 1, {'x'}, 3000, {101}, "the Control key we made is kept"},
        {{{kSlash, 0}, {kEuro, 100}}, {7}, 2, {'x', 'y'}, 3000, {7, 100}, "only as many as are missing"},
        {{{kSlash, 0}}, {7, 8}, 2, {'x', 'y'}, 3000, {7, 8}, "enough spare: none taken"},
    };
    for (const Case& c : cases) {
        Fixture f(c.made);
        Codes free = c.spare;
        f.keys.reuseSettled(free, c.wanted, c.needed, at(std::chrono::milliseconds(c.now)));
        EXPECT_EQ(free, c.free) << c.what;
        for (std::uint8_t taken : free)
            for (const auto& b : f.keys.bound()) EXPECT_NE(b.code, taken) << c.what << ": still bound";
        EXPECT_EQ(f.keys.bound().size() + free.size() - c.spare.size(), c.made.size()) << c.what;
    }
}

TEST(SpareKeycodes, GivesBackWhatHasSettledAndAsksTheTimerForTheRest) {
    Fixture f({{kSlash, 0}, {kEuro, 1500}});
    EXPECT_EQ(f.keys.timerDelayMs(false, at(100ms)), 1900 + SpareKeycodes::kTimerSlackMs);
    EXPECT_TRUE(f.keys.release(false, at(1999ms)).empty());
    EXPECT_FALSE(f.keys.allSettled(at(3000ms)));
    EXPECT_EQ(f.keys.allSettledAt(at(100ms)), at(3500ms));

    const auto first = f.keys.release(false, at(2000ms));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].keysym, kSlash);
    // The one left is due 1.5 s later; a part of a millisecond waits a whole one.
    EXPECT_EQ(f.keys.timerDelayMs(false, at(2000ms)), 1500 + SpareKeycodes::kTimerSlackMs);
    EXPECT_EQ(f.keys.timerDelayMs(false, at(2000ms) + 300us), 1500 + SpareKeycodes::kTimerSlackMs);
    EXPECT_EQ(f.keys.timerDelayMs(false, at(9000ms)), SpareKeycodes::kTimerSlackMs) << "overdue: at once";

    // A key typed through a binding starts its wait again.
    bool shifted = true;
    auto* euro = f.keys.find(kEuro, shifted);
    ASSERT_NE(euro, nullptr);
    EXPECT_FALSE(shifted);
    euro->used = at(3400ms);
    EXPECT_TRUE(f.keys.release(false, at(3500ms)).empty());
    EXPECT_EQ(f.keys.release(true, at(3500ms)).size(), 1u) << "at the end all go back, settled or not";
    EXPECT_TRUE(f.keys.empty());
    EXPECT_TRUE(f.keys.allSettled(at(0ms)));
    EXPECT_EQ(f.keys.allSettledAt(at(42ms)), at(42ms));
}

TEST(SpareKeycodes, TheTimerRunsForTextWaitingWithNothingBoundAndNotWhenIdle) {
    SpareKeycodes keys;
    EXPECT_EQ(keys.timerDelayMs(false, at(0ms)), -1);
    EXPECT_EQ(keys.timerDelayMs(true, at(0ms)), SpareKeycodes::kTimerSlackMs);
}

TEST(SpareKeycodes, FindsALettersBothCasesAndForgetsReplacedBindings) {
    Fixture f({{kA, 0}, {kControlSym, 0}, {kEuro, 0}});
    bool shifted = false;
    ASSERT_NE(f.keys.find(kCapA, shifted), nullptr);
    EXPECT_TRUE(shifted);
    EXPECT_EQ(f.keys.codeOf(kControlSym), 101);
    EXPECT_EQ(f.keys.codeOf(kCapA), 0) << "only the first level names a binding's keysym";

    f.keys.forget([](const SpareKeycodes::Binding& b) { return b.code == 100; });
    EXPECT_EQ(f.keys.codes(), (Codes{101, 102}));
    EXPECT_EQ(f.keys.find(kA, shifted), nullptr);
}

// Bursts one after another, as the injector makes them: each character that
// has a binding is typed through it again, the others get a keycode from the
// spare ones that are left, or, too few, from settled bindings.
struct Session {
    SpareKeycodes keys;
    Codes spares;  // of the keymap, ours included
    // The keycode each of `syms` is typed through at `ms`; 0 for none.
    Codes burst(const std::vector<Sym>& syms, int ms) {
        const auto now = at(std::chrono::milliseconds(ms));
        std::vector<Sym> missing;
        for (Sym s : syms) {
            bool shifted = false;
            if (!keys.find(s, shifted)) missing.push_back(s);
        }
        Codes unbound;
        for (std::uint8_t kc : spares)
            if (std::find(keys.codes().begin(), keys.codes().end(), kc) == keys.codes().end()) unbound.push_back(kc);
        Codes free = gt::x11::pickSpares(unbound, std::min(missing.size(), unbound.size()));
        if (free.size() < missing.size()) keys.reuseSettled(free, missing.size(), syms, now);
        for (std::size_t i = 0; i < missing.size() && i < free.size(); ++i) keys.bind(free[i], missing[i], kNoSym, now);
        Codes used;
        for (Sym s : syms) {
            bool shifted = false;
            SpareKeycodes::Binding* b = keys.find(s, shifted);
            used.push_back(b ? b->code : 0);
            if (b) b->used = now;
        }
        return used;
    }
};

TEST(SpareKeycodes, KeptBindingsStayForASlowClientAndGoBackOnceNoLongerKept) {
    Session s{{}, {50, 51, 52}};
    s.keys.keep(true);
    const Codes first = s.burst({'b', 'o', 'v'}, 0);
    EXPECT_EQ(first, (Codes{50, 51, 52}));
    EXPECT_EQ(s.keys.timerDelayMs(false, at(0ms)), -1) << "kept: no timer to give them back";
    // A client that reads its keys ten seconds late still finds them.
    EXPECT_TRUE(s.keys.release(false, at(10000ms)).empty());
    EXPECT_EQ(s.burst({'v'}, 12000), (Codes{52})) << "the same keycode every time";
    EXPECT_EQ(s.burst({'b'}, 12500), (Codes{50}));
    EXPECT_EQ(s.burst({'o'}, 13000), (Codes{51}));

    // Too few keycodes: the least recently used that has settled goes, and
    // only once settled.
    EXPECT_EQ(s.burst({'x'}, 13500), (Codes{0})) << "none settled yet: 'v' was used 1.5 s ago";
    EXPECT_EQ(s.burst({'x'}, 14000), (Codes{52})) << "'v', the least recently used";
    EXPECT_EQ(s.burst({'y'}, 14600), (Codes{50})) << "then 'b'";
    EXPECT_EQ(s.burst({'z'}, 14700), (Codes{0})) << "'o', 'x' and 'y' not settled";
    EXPECT_EQ(s.burst({'z'}, 15000), (Codes{51}));

    // No longer kept (the window unloaded): each goes back once settled.
    s.keys.keep(false);
    EXPECT_EQ(s.keys.timerDelayMs(false, at(15000ms)), 1000 + SpareKeycodes::kTimerSlackMs);
    EXPECT_EQ(s.keys.release(false, at(16000ms)).size(), 1u);
    EXPECT_EQ(s.keys.release(false, at(17000ms)).size(), 2u);
    EXPECT_TRUE(s.keys.empty());
}

TEST(SpareKeycodes, AtTheEndKeptBindingsGoBackToo) {
    Session s{{}, {50, 51}};
    s.keys.keep(true);
    s.burst({'a', 'b'}, 0);
    EXPECT_EQ(s.keys.release(true, at(100ms)).size(), 2u);
    EXPECT_TRUE(s.keys.empty());
}

}  // namespace

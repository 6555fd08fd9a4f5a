// Which spare keycodes the X11 injector binds for a burst, when it may give a
// binding a new character, and when it gives each one back - apart from the
// X calls, on time values passed in, so that it can be checked as a table.
//
// Clients read a keycode's binding when they handle the key, with the keymap
// they have then, and a game that is busy (loading a map, starved of CPU)
// reads its keys seconds late. So while bindings are kept (the macro window
// is open) each character keeps its keycode, and a keycode is given a new
// character only when there are too few, the least recently used first, and
// never before clients had kSettle to read it. Once no longer kept, each
// binding goes back when it has settled.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gt::x11 {

// Keysyms as plain numbers (X's KeySym is an unsigned long; 0 is NoSymbol),
// so that no X header is needed here.
using Sym = unsigned long;
constexpr Sym kNoSym = 0;
constexpr Sym kControlSym = 0xffe3;  // XK_Control_L: the Control key we make for a keymap that has none

// `n` spare keycodes, neighbours where possible: from the shortest run that
// holds them all, otherwise from the longest runs. Neighbours change in one
// request, so clients re-read the keymap once per run.
inline std::vector<std::uint8_t> pickSpares(const std::vector<std::uint8_t>& spares, std::size_t n) {
    std::vector<std::vector<std::uint8_t>> runs;
    for (std::uint8_t kc : spares) {
        if (runs.empty() || runs.back().back() + 1 != kc) runs.emplace_back();
        runs.back().push_back(kc);
    }
    std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    std::vector<std::uint8_t> out;
    for (const auto& run : runs)
        if (run.size() >= n) {
            out.assign(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(n));
            return out;
        }
    for (auto it = runs.rbegin(); it != runs.rend() && out.size() < n; ++it)
        for (std::uint8_t kc : *it) {
            if (out.size() == n) break;
            out.push_back(kc);
        }
    return out;
}

class SpareKeycodes {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // How long clients are given to read a binding before its keycode is
    // taken away or given another character. Wine reads a key's character
    // only when the program takes the key from its queue, and rebuilds its
    // whole key table for every keymap change first: on a busy machine that
    // takes well over half a second.
    static constexpr std::chrono::milliseconds kSettle{2000};
    // Added to every delay asked of the front end's timer, so that the
    // binding it waits for has settled when it runs.
    static constexpr int kTimerSlackMs = 20;

    struct Binding {
        std::uint8_t code;
        Sym keysym;      // what the keycode was given: a character, or the Control key we made
        Sym upper;       // a letter's capital, on the second level; kNoSym for none
        TimePoint used;  // when a key of ours last went through it
    };

    const std::vector<Binding>& bound() const { return bound_; }

    // Kept: no binding goes back on its own; only a lack of keycodes or the
    // end takes one away.
    void keep(bool kept) { kept_ = kept; }
    bool kept() const { return kept_; }
    bool empty() const { return bound_.empty(); }

    std::vector<std::uint8_t> codes() const {
        std::vector<std::uint8_t> out;
        for (const Binding& b : bound_) out.push_back(b.code);
        return out;
    }

    void bind(std::uint8_t code, Sym keysym, Sym upper, TimePoint now) { bound_.push_back({code, keysym, upper, now}); }

    // The keycode bound to `keysym` on its first level; 0 for none.
    std::uint8_t codeOf(Sym keysym) const {
        for (const Binding& b : bound_)
            if (b.keysym == keysym) return b.code;
        return 0;
    }

    // The binding that types `keysym` (on either level); null for none.
    // `shifted` tells whether it is the second level.
    Binding* find(Sym keysym, bool& shifted) {
        for (Binding& b : bound_)
            if (b.keysym == keysym || b.upper == keysym) {
                shifted = b.upper == keysym;
                return &b;
            }
        return nullptr;
    }

    // Forgets the bindings for which `gone` holds (a keymap loaded meanwhile
    // has replaced them: their keycodes are not ours any more).
    template <class Gone>
    void forget(Gone gone) {
        std::erase_if(bound_, gone);
    }

    bool settled(const Binding& b, TimePoint now) const { return now - b.used >= kSettle; }
    bool allSettled(TimePoint now) const {
        return std::all_of(bound_.begin(), bound_.end(), [&](const Binding& b) { return settled(b, now); });
    }

    // Too few spare keycodes for a burst: adds to `free`, up to `wanted`, our
    // keycodes that clients have had time to read and that the burst does
    // not use (none of `needed`), the longest unused first; they are no
    // longer bound. The Control key we made stays: the burst may hold it.
    void reuseSettled(std::vector<std::uint8_t>& free, std::size_t wanted, const std::vector<Sym>& needed,
                      TimePoint now) {
        auto inUse = [&](const Binding& b) {
            return std::any_of(needed.begin(), needed.end(),
                               [&](Sym ks) { return ks == b.keysym || (b.upper != kNoSym && ks == b.upper); });
        };
        std::vector<Binding> old;
        for (const Binding& b : bound_)
            if (b.keysym != kControlSym && settled(b, now) && !inUse(b)) old.push_back(b);
        std::sort(old.begin(), old.end(), [](const Binding& a, const Binding& b) { return a.used < b.used; });
        for (const Binding& b : old) {
            if (free.size() >= wanted) break;
            free.push_back(b.code);
            std::erase_if(bound_, [&](const Binding& x) { return x.code == b.code; });
        }
    }

    // The bindings to give back now (all of them with `all`, else those that
    // have settled, and none while kept); they are no longer bound.
    std::vector<Binding> release(bool all, TimePoint now) {
        std::vector<Binding> out;
        if (!all && kept_) return out;
        std::erase_if(bound_, [&](const Binding& b) {
            if (!all && !settled(b, now)) return false;
            out.push_back(b);
            return true;
        });
        return out;
    }

    // The delay in milliseconds after which the front end's timer should run
    // again, or -1 for none: when the first binding settles (for text that
    // waits, or to give it back when not kept), or at once for text that
    // waits with nothing bound.
    int timerDelayMs(bool waiting, TimePoint now) const {
        if ((bound_.empty() || kept_) && !waiting) return -1;
        auto due = TimePoint::max();
        for (const Binding& b : bound_) due = std::min(due, b.used + kSettle);
        if (bound_.empty()) due = now;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
        return static_cast<int>(std::max<long long>(wait, 0)) + kTimerSlackMs;
    }

    // When every binding will have settled (`now` if none is left to).
    TimePoint allSettledAt(TimePoint now) const {
        auto due = now;
        for (const Binding& b : bound_) due = std::max(due, b.used + kSettle);
        return due;
    }

private:
    std::vector<Binding> bound_;
    bool kept_ = false;
};

}  // namespace gt::x11

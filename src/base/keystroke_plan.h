// What keys type a text: the one rule both front ends follow.
//
// The dispatcher hands a text (UTF-8) to the key injector; the injector asks
// this plan which key actions make up the text and only looks each one up in
// the layout of the focused window. So a character, Enter or Control plus a
// letter's key means the same on X11 and on Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gt {

struct KeyStep {
    enum Kind : std::uint8_t {
        Char,        // the key (with its Shift/AltGr/group) that types `ch`
        Enter,       // carriage return
        Tab,         // 9
        Backspace,   // 8
        Escape,      // 27
        ControlKey,  // Control + the key that types the letter `ch` ('a'..'z')
    };
    Kind kind = Char;
    char32_t ch = 0;

    friend bool operator==(const KeyStep&, const KeyStep&) = default;
};

// CR is Enter; Tab, Backspace and Escape are their own keys; every other code
// from 1 to 26 is Control plus its letter (LF is Control+J, 17 is Control+Q);
// NUL, 28..31 and DEL have no key and are left out; malformed UTF-8 types
// nothing. Everything else is typed as the character itself.
std::vector<KeyStep> planKeystrokes(std::string_view utf8);

// The distinct characters of a plan's Char actions, in order of first use;
// the characters a Control action needs (its letters) follow them.
std::vector<char32_t> charactersOf(const std::vector<KeyStep>& plan);

// A readable form for tests and traces: "{Enter}/Boveda{Enter}", "{Ctrl+q}".
std::string describe(const std::vector<KeyStep>& plan);

}  // namespace gt

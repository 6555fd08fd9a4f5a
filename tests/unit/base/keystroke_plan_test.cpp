// The keystrokes of every text the program types, and of the characters a
// text could hold that have no key of their own.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "forms/macro/dispatcher.h"
#include "base/keystroke_plan.h"

using namespace gt;

namespace {

struct Case {
    std::string_view text;
    std::string keys;  // describe() of the plan
};

const Case kCases[] = {
    // The user table.
    {"\r/Boveda\r", "{Enter}/Boveda{Enter}"},
    {"\r/Online\r", "{Enter}/Online{Enter}"},
    {"\r/Resucitar\r\r/Curar\r", "{Enter}/Resucitar{Enter}{Enter}/Curar{Enter}"},
    {"\r/OnlineGm\r", "{Enter}/OnlineGm{Enter}"},
    {"\r/Meditar\r", "{Enter}/Meditar{Enter}"},
    {"\r/Comerciar\r", "{Enter}/Comerciar{Enter}"},
    {"\r/Salir\r", "{Enter}/Salir{Enter}"},
    // The Game Master table.
    {"\r/Show sos\r", "{Enter}/Show sos{Enter}"},
    {"\r/Telep yo 1 50 50\r\r/Curar\r", "{Enter}/Telep yo 1 50 50{Enter}{Enter}/Curar{Enter}"},
    {"\r/Teleploc\r", "{Enter}/Teleploc{Enter}"},
    {"\r/Mata\r", "{Enter}/Mata{Enter}"},
    // The repeats: code 17 is Control+Q, "O" the capital letter.
    {"\x11", "{Ctrl+q}"},
    {"O", "O"},
    // Keys of their own; LF and the other control codes are Control + a letter.
    {"a\nb", "a{Ctrl+j}b"},
    {"\t\b\x1b", "{Tab}{Backspace}{Esc}"},
    {"\x01\x1a\x03", "{Ctrl+a}{Ctrl+z}{Ctrl+c}"},
    // No key types NUL, 28..31 or DEL: left out, the rest stays.
    {std::string_view("x\0y", 3), "xy"},
    {"\x1c\x1d\x1e\x1f\x7f!", "!"},
    // Characters beyond ASCII stay whole; "{" is written doubled.
    {"\xc3\xb1\xe2\x82\xac{", "\xc3\xb1\xe2\x82\xac{{"},
    // Malformed UTF-8 types nothing for the bad bytes.
    {"a\xff" "b\xc3", "ab"},
    {"\xed\xa0\x80" "c", "c"},  // a surrogate
    {"\xc0\xaf" "d", "d"},      // an overlong "/"
};

TEST(KeystrokePlan, EveryTextBecomesItsKeys) {
    for (const Case& c : kCases) EXPECT_EQ(describe(planKeystrokes(c.text)), c.keys) << c.keys;
}

// Every text of both tables and both repeats is in the cases above, so a
// new or changed command cannot go unchecked.
TEST(KeystrokePlan, CasesCoverBothTablesAndTheRepeats) {
    std::vector<std::string_view> texts{macro::kPegarText, macro::kOcultarText};
    for (const auto& k : macro::kUserKeys)
        if (k.action == macro::KeyAction::Type) texts.push_back(k.text);
    for (const auto& k : macro::kGameMasterKeys)
        if (k.action == macro::KeyAction::Type) texts.push_back(k.text);
    for (std::string_view t : texts) {
        bool found = false;
        for (const Case& c : kCases) found |= c.text == t;
        EXPECT_TRUE(found) << describe(planKeystrokes(t));
    }
}

TEST(KeystrokePlan, CharactersInOrderOfFirstUseThenControlLetters) {
    EXPECT_EQ(charactersOf(planKeystrokes("\r/Mata\r\x11")),
              (std::vector<char32_t>{U'/', U'M', U'a', U't', U'q'}));
    EXPECT_EQ(charactersOf(planKeystrokes("\x11q")), (std::vector<char32_t>{U'q'}));
}

}  // namespace

// The boundaries screen readers get, against the ranges GTK's own boxes give
// for the same strings (read from a GtkEntry and a GtkTextView through ATK,
// at the start, the middle, the end and past the end of each text).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runtime/accessible_text.h"

using namespace gt::a11y;

namespace {

// Checks the ranges that unitAt, unitBefore and unitAfter give for a text, an offset and a unit,
// as half-open pairs counted in UTF-16 code units. A long table pins unitAt on short strings; the
// later tests take marks and surrogate pairs, neighbouring units, a very long run of blanks, and a
// text handed over in slices. That last test uses the plain-string answers as its reference, so it
// shows that both ways agree, while the others spell out the expected numbers. The two helpers
// serve the failure messages, and no state passes from one test to the next.
std::string utf8(std::u16string_view s) {
    std::string out;
    // A unit outside ASCII becomes one '?', so the message keeps one byte for each unit and
    // offsets can be counted in it: "Peña" prints as "Pe?a", and a surrogate pair as two marks.
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

const char* nameOf(TextUnit u) {
    // With no default here, a compiler that warns about unhandled enumerators points at this
    // switch when TextUnit grows. The return after it serves a value that matches no enumerator.
    switch (u) {
        case TextUnit::Character: return "char";
        case TextUnit::Word: return "word";
        case TextUnit::Sentence: return "sentence";
        case TextUnit::Line: return "line";
        case TextUnit::Whole: return "whole";
    }
    return "?";
}

}  // namespace

TEST(AccessibleText, TheRangesGtkGives) {
    // A one-line text as a GtkEntry gives it; a multi-line one, and any
    // offset past the end, as a GtkTextView does (the entry reads past its
    // end there). One difference: at offset 1 of "  F1: /Boveda" the text
    // view gives (1, 2) for the leading blanks, the entry (0, 2), as here.
    const struct {
        // Read up to its first null unit, so a row cannot hold a null inside its text.
        const char16_t* text;
        TextUnit unit;
        // The offset may lie past the end, but from and to stay within the text. In the 8 units of
        // "Ana Ruiz", offset 9 answers as offset 8 does: (8, 8) for a character, as none is left
        // there, and (4, 8) for a word, the last one.
        std::size_t offset, from, to;
    } cases[] = {
    {u"Ana Ruiz", TextUnit::Character, 0, 0, 1},
    {u"Ana Ruiz", TextUnit::Character, 1, 1, 2},
    {u"Ana Ruiz", TextUnit::Character, 4, 4, 5},
    {u"Ana Ruiz", TextUnit::Character, 7, 7, 8},
    {u"Ana Ruiz", TextUnit::Character, 8, 8, 8},
    {u"Ana Ruiz", TextUnit::Character, 9, 8, 8},
    {u"Ana Ruiz", TextUnit::Word, 0, 0, 4},
    {u"Ana Ruiz", TextUnit::Word, 1, 0, 4},
    {u"Ana Ruiz", TextUnit::Word, 4, 4, 8},
    {u"Ana Ruiz", TextUnit::Word, 7, 4, 8},
    {u"Ana Ruiz", TextUnit::Word, 8, 4, 8},
    {u"Ana Ruiz", TextUnit::Word, 9, 4, 8},
    {u"Ana Ruiz", TextUnit::Sentence, 0, 0, 8},
    {u"Ana Ruiz", TextUnit::Sentence, 1, 0, 8},
    {u"Ana Ruiz", TextUnit::Sentence, 4, 0, 8},
    {u"Ana Ruiz", TextUnit::Sentence, 7, 0, 8},
    {u"Ana Ruiz", TextUnit::Sentence, 8, 0, 8},
    {u"Ana Ruiz", TextUnit::Sentence, 9, 0, 8},
    {u"Ana Ruiz", TextUnit::Line, 0, 0, 8},
    {u"Ana Ruiz", TextUnit::Line, 1, 0, 8},
    {u"Ana Ruiz", TextUnit::Line, 4, 0, 8},
    {u"Ana Ruiz", TextUnit::Line, 7, 0, 8},
    {u"Ana Ruiz", TextUnit::Line, 8, 0, 8},
    {u"Ana Ruiz", TextUnit::Line, 9, 0, 8},
    {u"Ana Ruiz\nPepe", TextUnit::Character, 0, 0, 1},
    {u"Ana Ruiz\nPepe", TextUnit::Character, 1, 1, 2},
    {u"Ana Ruiz\nPepe", TextUnit::Character, 6, 6, 7},
    {u"Ana Ruiz\nPepe", TextUnit::Character, 12, 12, 13},
    {u"Ana Ruiz\nPepe", TextUnit::Character, 13, 13, 13},
    {u"Ana Ruiz\nPepe", TextUnit::Character, 14, 13, 13},
    {u"Ana Ruiz\nPepe", TextUnit::Word, 0, 0, 4},
    {u"Ana Ruiz\nPepe", TextUnit::Word, 1, 0, 4},
    {u"Ana Ruiz\nPepe", TextUnit::Word, 6, 4, 9},
    {u"Ana Ruiz\nPepe", TextUnit::Word, 12, 9, 13},
    {u"Ana Ruiz\nPepe", TextUnit::Word, 13, 9, 13},
    {u"Ana Ruiz\nPepe", TextUnit::Word, 14, 9, 13},
    {u"Ana Ruiz\nPepe", TextUnit::Sentence, 0, 0, 9},
    {u"Ana Ruiz\nPepe", TextUnit::Sentence, 1, 0, 9},
    {u"Ana Ruiz\nPepe", TextUnit::Sentence, 6, 0, 9},
    {u"Ana Ruiz\nPepe", TextUnit::Sentence, 12, 9, 13},
    {u"Ana Ruiz\nPepe", TextUnit::Sentence, 13, 9, 13},
    {u"Ana Ruiz\nPepe", TextUnit::Sentence, 14, 9, 13},
    {u"Ana Ruiz\nPepe", TextUnit::Line, 0, 0, 9},
    {u"Ana Ruiz\nPepe", TextUnit::Line, 1, 0, 9},
    {u"Ana Ruiz\nPepe", TextUnit::Line, 6, 0, 9},
    {u"Ana Ruiz\nPepe", TextUnit::Line, 12, 9, 13},
    {u"Ana Ruiz\nPepe", TextUnit::Line, 13, 9, 13},
    {u"Ana Ruiz\nPepe", TextUnit::Line, 14, 9, 13},
    {u"Game Master", TextUnit::Character, 0, 0, 1},
    {u"Game Master", TextUnit::Character, 1, 1, 2},
    {u"Game Master", TextUnit::Character, 5, 5, 6},
    {u"Game Master", TextUnit::Character, 10, 10, 11},
    {u"Game Master", TextUnit::Character, 11, 11, 11},
    {u"Game Master", TextUnit::Character, 12, 11, 11},
    {u"Game Master", TextUnit::Word, 0, 0, 5},
    {u"Game Master", TextUnit::Word, 1, 0, 5},
    {u"Game Master", TextUnit::Word, 5, 5, 11},
    {u"Game Master", TextUnit::Word, 10, 5, 11},
    {u"Game Master", TextUnit::Word, 11, 5, 11},
    {u"Game Master", TextUnit::Word, 12, 5, 11},
    {u"Game Master", TextUnit::Sentence, 0, 0, 11},
    {u"Game Master", TextUnit::Sentence, 1, 0, 11},
    {u"Game Master", TextUnit::Sentence, 5, 0, 11},
    {u"Game Master", TextUnit::Sentence, 10, 0, 11},
    {u"Game Master", TextUnit::Sentence, 11, 0, 11},
    {u"Game Master", TextUnit::Sentence, 12, 0, 11},
    {u"Game Master", TextUnit::Line, 0, 0, 11},
    {u"Game Master", TextUnit::Line, 1, 0, 11},
    {u"Game Master", TextUnit::Line, 5, 0, 11},
    {u"Game Master", TextUnit::Line, 10, 0, 11},
    {u"Game Master", TextUnit::Line, 11, 0, 11},
    {u"Game Master", TextUnit::Line, 12, 0, 11},
    {u"192.0.2.1", TextUnit::Character, 0, 0, 1},
    {u"192.0.2.1", TextUnit::Character, 1, 1, 2},
    {u"192.0.2.1", TextUnit::Character, 4, 4, 5},
    {u"192.0.2.1", TextUnit::Character, 8, 8, 9},
    {u"192.0.2.1", TextUnit::Character, 9, 9, 9},
    {u"192.0.2.1", TextUnit::Character, 10, 9, 9},
    {u"192.0.2.1", TextUnit::Word, 0, 0, 4},
    {u"192.0.2.1", TextUnit::Word, 1, 0, 4},
    {u"192.0.2.1", TextUnit::Word, 4, 4, 6},
    {u"192.0.2.1", TextUnit::Word, 8, 8, 9},
    {u"192.0.2.1", TextUnit::Word, 9, 8, 9},
    {u"192.0.2.1", TextUnit::Word, 10, 8, 9},
    {u"192.0.2.1", TextUnit::Sentence, 0, 0, 9},
    {u"192.0.2.1", TextUnit::Sentence, 1, 0, 9},
    {u"192.0.2.1", TextUnit::Sentence, 4, 0, 9},
    {u"192.0.2.1", TextUnit::Sentence, 8, 0, 9},
    {u"192.0.2.1", TextUnit::Sentence, 9, 0, 9},
    {u"192.0.2.1", TextUnit::Sentence, 10, 0, 9},
    {u"192.0.2.1", TextUnit::Line, 0, 0, 9},
    {u"192.0.2.1", TextUnit::Line, 1, 0, 9},
    {u"192.0.2.1", TextUnit::Line, 4, 0, 9},
    {u"192.0.2.1", TextUnit::Line, 8, 0, 9},
    {u"192.0.2.1", TextUnit::Line, 9, 0, 9},
    {u"192.0.2.1", TextUnit::Line, 10, 0, 9},
    {u"  F1: /Boveda", TextUnit::Character, 0, 0, 1},
    {u"  F1: /Boveda", TextUnit::Character, 1, 1, 2},
    {u"  F1: /Boveda", TextUnit::Character, 6, 6, 7},
    {u"  F1: /Boveda", TextUnit::Character, 12, 12, 13},
    {u"  F1: /Boveda", TextUnit::Character, 13, 13, 13},
    {u"  F1: /Boveda", TextUnit::Character, 14, 13, 13},
    {u"  F1: /Boveda", TextUnit::Word, 0, 0, 2},
    {u"  F1: /Boveda", TextUnit::Word, 1, 0, 2},
    {u"  F1: /Boveda", TextUnit::Word, 6, 2, 7},
    {u"  F1: /Boveda", TextUnit::Word, 12, 7, 13},
    {u"  F1: /Boveda", TextUnit::Word, 13, 7, 13},
    {u"  F1: /Boveda", TextUnit::Word, 14, 7, 13},
    {u"  F1: /Boveda", TextUnit::Sentence, 0, 0, 2},
    {u"  F1: /Boveda", TextUnit::Sentence, 1, 0, 2},
    {u"  F1: /Boveda", TextUnit::Sentence, 6, 2, 13},
    {u"  F1: /Boveda", TextUnit::Sentence, 12, 2, 13},
    {u"  F1: /Boveda", TextUnit::Sentence, 13, 2, 13},
    {u"  F1: /Boveda", TextUnit::Sentence, 14, 2, 13},
    {u"  F1: /Boveda", TextUnit::Line, 0, 0, 13},
    {u"  F1: /Boveda", TextUnit::Line, 1, 0, 13},
    {u"  F1: /Boveda", TextUnit::Line, 6, 0, 13},
    {u"  F1: /Boveda", TextUnit::Line, 12, 0, 13},
    {u"  F1: /Boveda", TextUnit::Line, 13, 0, 13},
    {u"  F1: /Boveda", TextUnit::Line, 14, 0, 13},
    {u"Hola. Chau", TextUnit::Character, 0, 0, 1},
    {u"Hola. Chau", TextUnit::Character, 1, 1, 2},
    {u"Hola. Chau", TextUnit::Character, 5, 5, 6},
    {u"Hola. Chau", TextUnit::Character, 9, 9, 10},
    {u"Hola. Chau", TextUnit::Character, 10, 10, 10},
    {u"Hola. Chau", TextUnit::Character, 11, 10, 10},
    {u"Hola. Chau", TextUnit::Word, 0, 0, 6},
    {u"Hola. Chau", TextUnit::Word, 1, 0, 6},
    {u"Hola. Chau", TextUnit::Word, 5, 0, 6},
    {u"Hola. Chau", TextUnit::Word, 9, 6, 10},
    {u"Hola. Chau", TextUnit::Word, 10, 6, 10},
    {u"Hola. Chau", TextUnit::Word, 11, 6, 10},
    {u"Hola. Chau", TextUnit::Sentence, 0, 0, 6},
    {u"Hola. Chau", TextUnit::Sentence, 1, 0, 6},
    {u"Hola. Chau", TextUnit::Sentence, 5, 0, 6},
    {u"Hola. Chau", TextUnit::Sentence, 9, 6, 10},
    {u"Hola. Chau", TextUnit::Sentence, 10, 6, 10},
    {u"Hola. Chau", TextUnit::Sentence, 11, 6, 10},
    {u"Hola. Chau", TextUnit::Line, 0, 0, 10},
    {u"Hola. Chau", TextUnit::Line, 1, 0, 10},
    {u"Hola. Chau", TextUnit::Line, 5, 0, 10},
    {u"Hola. Chau", TextUnit::Line, 9, 0, 10},
    {u"Hola. Chau", TextUnit::Line, 10, 0, 10},
    {u"Hola. Chau", TextUnit::Line, 11, 0, 10},
    {u"", TextUnit::Character, 0, 0, 0},
    {u"", TextUnit::Character, 1, 0, 0},
    {u"", TextUnit::Word, 0, 0, 0},
    {u"", TextUnit::Word, 1, 0, 0},
    {u"", TextUnit::Sentence, 0, 0, 0},
    {u"", TextUnit::Sentence, 1, 0, 0},
    {u"", TextUnit::Line, 0, 0, 0},
    {u"", TextUnit::Line, 1, 0, 0},
    {u"c/u y 3,5 l'eau", TextUnit::Character, 0, 0, 1},
    {u"c/u y 3,5 l'eau", TextUnit::Character, 1, 1, 2},
    {u"c/u y 3,5 l'eau", TextUnit::Character, 7, 7, 8},
    {u"c/u y 3,5 l'eau", TextUnit::Character, 14, 14, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Character, 15, 15, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Character, 16, 15, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Word, 0, 0, 2},
    {u"c/u y 3,5 l'eau", TextUnit::Word, 1, 0, 2},
    {u"c/u y 3,5 l'eau", TextUnit::Word, 7, 6, 8},
    {u"c/u y 3,5 l'eau", TextUnit::Word, 14, 12, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Word, 15, 12, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Word, 16, 12, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Sentence, 0, 0, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Sentence, 1, 0, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Sentence, 7, 0, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Sentence, 14, 0, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Sentence, 15, 0, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Sentence, 16, 0, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Line, 0, 0, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Line, 1, 0, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Line, 7, 0, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Line, 14, 0, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Line, 15, 0, 15},
    {u"c/u y 3,5 l'eau", TextUnit::Line, 16, 0, 15},
    };
    // A failed EXPECT_EQ is recorded and the loop goes on, so one run lists all the rows that
    // differ. The message must name the row itself, because the line number is the same for each.
    for (const auto& c : cases) {
        const TextRange r = unitAt(c.text, c.offset, c.unit);
        // The parentheses around TextRange{...} are needed: the preprocessor does not group by
        // braces, so the comma inside would split the macro's arguments.
        EXPECT_EQ(r, (TextRange{c.from, c.to}))
            << "'" << utf8(c.text) << "' " << nameOf(c.unit) << " at " << c.offset << ": got (" << r.from << ", " << r.to << ")";
    }
}

TEST(AccessibleText, LettersMarksAndPairsStayWhole) {
    // "Pen\u0303a" (a combining tilde), "Peña", and a face outside the basic plane.
    const std::u16string marked = u"Pen\u0303a x", accented = u"Pe\u00F1a x", pair = u"a \U0001F600 b";
    // The units are P0 e1 n2, the tilde at 3, a4, a blank at 5 and x6. An offset on the letter and
    // one on its mark both give (2, 4), so a reader never gets the tilde alone.
    EXPECT_EQ(unitAt(marked, 2, TextUnit::Character), (TextRange{2, 4}));
    EXPECT_EQ(unitAt(marked, 3, TextUnit::Character), (TextRange{2, 4}));
    // The mark does not break the word: five units of letters and mark plus the blank after them
    // make (0, 6). With the single-unit ñ below, the same word is one unit shorter, (0, 5).
    EXPECT_EQ(unitAt(marked, 3, TextUnit::Word), (TextRange{0, 6}));
    EXPECT_EQ(unitAt(accented, 1, TextUnit::Word), (TextRange{0, 5}));
    // Offset 3 is the second half of the surrogate pair at 2 and 3. The range must step back to 2,
    // or the slice would begin with half a character.
    EXPECT_EQ(unitAt(pair, 3, TextUnit::Character), (TextRange{2, 4}));
    EXPECT_TRUE(isWordChar(u'\u00F1'));
    EXPECT_TRUE(isWordChar(u'\u0416'));  // Cyrillic
    EXPECT_FALSE(isWordChar(u'\u2014'));  // a dash
    // The no-break space is outside ASCII, so a test that took all such units for letters would
    // pass the two letters above and fail here and at the dash.
    EXPECT_FALSE(isWordChar(u'\u00A0'));
}

TEST(AccessibleText, TheItemBeforeAndAfter) {
    // Lines [0,6) [6,18) [18,23) and the empty line at 23.
    const std::u16string t = u"Mu\u00F1oz\nPe\u00F1a Garc\u00EDa\nJuan\n";
    // Neighbours are counted from the unit that holds the offset, not from the offset itself.
    // Offset 8 is inside the line [6, 18), so the line before is [0, 6) and not the piece [6, 8);
    // offset 13 is inside the word [11, 18), so the word before is [6, 11).
    const struct {
        bool after;
        TextUnit unit;
        std::size_t offset;
        // No neighbour and an empty neighbour are different answers. After the line at 20 comes
        // the empty line (23, 23), which is a range, while after 23 there is nothing. Words have
        // no such empty last item: after "Juan\n" the answer is nullopt.
        std::optional<TextRange> want;
    } cases[] = {
        {false, TextUnit::Line, 8, TextRange{0, 6}},
        {false, TextUnit::Line, 3, std::nullopt},           // nothing before the first
        {true, TextUnit::Line, 3, TextRange{6, 18}},
        {true, TextUnit::Line, 20, TextRange{23, 23}},      // the empty last line
        {true, TextUnit::Line, 23, std::nullopt},
        {false, TextUnit::Word, 13, TextRange{6, 11}},      // "Peña "
        {true, TextUnit::Word, 13, TextRange{18, 23}},      // "Juan\n"
        {true, TextUnit::Word, 20, std::nullopt},
        {false, TextUnit::Character, 23, TextRange{22, 23}},
        {true, TextUnit::Character, 22, std::nullopt},
        {false, TextUnit::Whole, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = c.after ? unitAfter(t, c.offset, c.unit) : unitBefore(t, c.offset, c.unit);
        // Comparing the optionals whole checks presence and range in one step, so an unexpected
        // nullopt fails as a mismatch and is never dereferenced.
        EXPECT_EQ(got, c.want) << (c.after ? "after " : "before ") << nameOf(c.unit) << " at " << c.offset;
    }
}

TEST(AccessibleText, AWordAtTheEndOfALongRunOfBlanksEnds) {
    // A screen reader's word move to the end asks for the word at the text's
    // length: every unit answers, whatever the text holds.
    const std::u16string blanks(100000, u' ');
    for (TextUnit u : {TextUnit::Character, TextUnit::Word, TextUnit::Sentence, TextUnit::Line, TextUnit::Whole}) {
        const TextRange r = unitAt(blanks, blanks.size(), u);
        // Only the order is asked of from, because its value depends on the unit: a character at
        // the text's length is an empty range, while a line reaches back to 0. The end must be the
        // text's length for each unit.
        EXPECT_LE(r.from, r.to) << nameOf(u);
        EXPECT_EQ(r.to, blanks.size()) << nameOf(u);
    }
    // Nothing to step back to: offset 5 has to come down to 0 without reading a unit.
    EXPECT_EQ(unitAt(u"", 5, TextUnit::Word), (TextRange{0, 0}));
}

TEST(AccessibleText, ATextReadByPartsAnswersAsTheWholeString) {
    // Three times the part read around an offset, in sentences of words over
    // short lines, ending with a break: every answer as for the whole
    // string, and no part asked for beyond the window around the offset.
    std::u16string whole;
    // Both pieces are 10 units long, so a break comes every 70 units and the text ends at the
    // first multiple of 10 that reaches three times kAround. That is more than the widest slice
    // allowed below, so no single slice can hold it all.
    for (int i = 0; whole.size() < 3 * TextSource::kAround; ++i)
        whole += i % 7 == 6 ? u"Fin. Otra\n" : u"Ana Ru\u00EDz, ";
    // A source that serves slices of the string and notes the widest one asked for. It keeps a
    // reference, so the string has to outlive it and stay unchanged while the answers are
    // compared.
    struct Parts final : TextSource {
        const std::u16string& t;
        // Mutable because slice is const and still has to record what it was asked.
        mutable std::size_t widest = 0;
        explicit Parts(const std::u16string& s) : t(s) {}
        std::size_t size() const override { return t.size(); }
        std::u16string slice(std::size_t from, std::size_t to) const override {
            // The width asked for is noted, not the width returned, so a request running past the
            // end counts in full. The caller must keep from <= to: the subtraction is unsigned,
            // and a reversed pair would wrap to a huge width and fail the last check.
            widest = std::max(widest, to - from);
            // substr takes a count, not an end. It cuts a count that is too long, but throws if
            // from lies past the end, which would fail the test.
            return t.substr(from, to - from);
        }
    } parts(whole);
    const std::size_t n = whole.size();
    // The offsets sit where a window is cut: at kAround a window reaching that far back starts
    // exactly at 0, and one further on it leaves out the first unit. n / 2 has text left out on
    // both sides, and n + 4 is past the end.
    for (std::size_t pos : {std::size_t{0}, std::size_t{5}, TextSource::kAround, TextSource::kAround + 1, n / 2, n - 1, n,
                            n + 4}) {
        for (TextUnit u : {TextUnit::Character, TextUnit::Word, TextUnit::Sentence, TextUnit::Line, TextUnit::Whole}) {
            // The same question goes to the source and to the plain string, and the string's
            // answer is the expected one. Word, sentence and line ranges differ if a cut edge of a
            // slice is taken for a boundary of the text.
            EXPECT_EQ(unitAt(parts, pos, u), unitAt(whole, pos, u)) << nameOf(u) << " at " << pos;
            EXPECT_EQ(unitBefore(parts, pos, u), unitBefore(whole, pos, u)) << nameOf(u) << " before " << pos;
            EXPECT_EQ(unitAfter(parts, pos, u), unitAfter(whole, pos, u)) << nameOf(u) << " after " << pos;
        }
    }
    // Checked once at the end, since widest keeps the maximum over all the calls above. It also
    // shows that Whole was not answered by fetching the text in one slice.
    EXPECT_LE(parts.widest, 2 * TextSource::kAround);
}

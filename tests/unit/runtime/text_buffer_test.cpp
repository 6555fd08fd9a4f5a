#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/text_buffer.h"
#include "runtime/text_display.h"

using namespace gt;

namespace {

// The byte offset of unit position `pos` in a whole text, the slow way.
std::size_t offsetOf(const std::string& s, std::size_t pos, int lineBreak) {
    std::size_t i = 0, at = 0;
    while (at < pos) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            i += 2;
            at += static_cast<std::size_t>(lineBreak);
            continue;
        }
        at += c >= 0xF0 ? 2 : 1;
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

TEST(TextBuffer, ChangesLandWhereTheWidgetCountsThem) {
    const struct {
        int lineBreak;
        const char* before;
        std::size_t pos, removed;
        const char* inserted;
        const char* after;
    } cases[] = {
        {1, "uno\r\ndos", 4, 0, "X", "uno\r\nXdos"},             // a break is one unit in Qt
        {2, "uno\r\ndos", 5, 0, "X", "uno\r\nXdos"},             // two in the edit control
        {1, "uno\r\ndos", 3, 1, "", "unodos"},                   // deleting the break deletes CR LF
        {1, "a\nb\r\n", 1, 1, "\r\n", "a\r\nb\r\n"},             // a lone LF is one character
        {1, "\xC3\xB1" "a\xF0\x9F\x98\x80" "b", 4, 0, "-", "\xC3\xB1" "a\xF0\x9F\x98\x80-b"},  // ñ 1, emoji 2
        {1, "x\xC2\xA0y", 1, 1, "\xC2\xA0\xC2\xA0", "x\xC2\xA0\xC2\xA0y"},
        {1, "", 0, 0, "hola", "hola"},
        {1, "hola", 0, 4, "", ""},
    };
    for (const auto& c : cases) {
        TextBuffer b(c.lineBreak);
        b.assign(c.before);
        EXPECT_TRUE(b.replace(c.pos, c.removed, c.inserted)) << c.before;
        EXPECT_EQ(b.str(), c.after) << c.before;
        EXPECT_EQ(b.units(), TextBuffer::unitsOf(b.str(), c.lineBreak));
    }
    TextBuffer nul;
    nul.assign(std::string("a\0b", 3));
    EXPECT_EQ(nul.units(), 3u);
    ASSERT_TRUE(nul.replace(2, 1, "c"));
    EXPECT_EQ(nul.str(), std::string("a\0c", 3));
}

TEST(TextBuffer, RefusesChangesOutsideTheTextOrInsideACharacter) {
    TextBuffer b(2);
    b.assign("ab\r\n\xF0\x9F\x98\x80");
    EXPECT_FALSE(b.replace(3, 0, "x"));  // between CR and LF
    EXPECT_FALSE(b.replace(5, 0, "x"));  // inside the surrogate pair
    EXPECT_FALSE(b.replace(6, 1, ""));   // past the end
    EXPECT_FALSE(b.replace(7, 0, "x"));
    EXPECT_EQ(b.str(), "ab\r\n\xF0\x9F\x98\x80");
}

// Many random edits on a text of many pieces agree with the same edits on
// one string; CR LF pairs and multi-byte characters fall on piece edges.
// The longest line of a whole text (the first of equals), the slow way.
TextBuffer::Longest longestOf(const std::string& s, int lineBreak) {
    TextBuffer::Longest best;
    std::size_t line = 0, start = 0;
    for (;;) {
        const std::size_t cr = s.find("\r\n", start);
        const std::size_t end = cr == std::string::npos ? s.size() : cr;
        const std::size_t n = TextBuffer::unitsOf(s.substr(start, end - start), lineBreak);
        if (n > best.units || line == 0) best = {line, n};
        if (cr == std::string::npos) return best;
        start = cr + 2;
        ++line;
    }
}

TEST(TextBuffer, ManyEditsOnALargeTextAgreeWithAPlainString) {
    const std::string alphabet[] = {"a", "\r\n", "\n", "\r", "\xC3\xB1", "\xF0\x9F\x98\x80", std::string(1, '\0'),
                                    "\xC2\xA0"};
    for (int lineBreak : {1, 2}) {
        std::mt19937 rng(static_cast<std::mt19937::result_type>(lineBreak));
        std::string text;
        while (text.size() < 5 * TextBuffer::kPiece) text += alphabet[rng() % 8];
        TextBuffer b(lineBreak);
        b.assign(text);
        EXPECT_GT(b.pieceCount(), 3u);
        for (int i = 0; i < 400; ++i) {
            std::string ins;
            const int n = rng() % 8 == 0 ? static_cast<int>(rng() % 200000) : static_cast<int>(rng() % 3);
            while (static_cast<int>(ins.size()) < n) ins += alphabet[rng() % 8];
            const std::size_t units = b.units();
            const std::size_t pos = rng() % (units + 1);
            const std::size_t removed =
                std::min<std::size_t>(rng() % 8 == 0 ? rng() % 300000 : rng() % 2, units - pos);
            // Positions that split a CR LF (edit control) or a pair are refused.
            if (!b.replace(pos, removed, ins)) continue;
            const std::size_t at = offsetOf(text, pos, lineBreak);
            const std::size_t end = offsetOf(text, pos + removed, lineBreak);
            text.replace(at, end - at, ins);
            ASSERT_EQ(b.bytes(), text.size()) << "edit " << i;
            if (i % 8 == 0) {
                ASSERT_EQ(b.units(), TextBuffer::unitsOf(text, lineBreak)) << "edit " << i;
                const TextBuffer::Longest want = longestOf(text, lineBreak), got = b.longestLine();
                ASSERT_EQ(got.line, want.line) << "edit " << i;
                ASSERT_EQ(got.units, want.units) << "edit " << i;
            }
        }
        EXPECT_EQ(b.str(), text);
        EXPECT_EQ(b.units(), TextBuffer::unitsOf(text, lineBreak));
    }
}

// Every position of a piece several blocks long (the walks skip whole
// blocks): its line, a character sliced from it, and every line's start agree
// with a walk through the plain text, in both ways of counting a line break.
// Positions inside a pair (a CR LF of two units, a character of two) slice
// nothing and belong to the line they are in.
TEST(TextBuffer, EveryPositionOfAPieceIsFoundAsThePlainTextHasIt) {
    const std::string alphabet[] = {"abc", "\r\n", "\r", "\n", "\xC3\xB1", "\xF0\x9F\x98\x80", "\xE2\x82\xAC"};
    std::mt19937 rng(3);
    std::string text;
    while (text.size() < 3000) text += alphabet[rng() % 7];
    for (int lineBreak : {1, 2}) {
        TextBuffer b(lineBreak);
        b.assign(text);
        ASSERT_EQ(b.pieceCount(), 1u);
        std::size_t pos = 0, line = 0;
        std::vector<std::size_t> starts{0};
        for (std::size_t i = 0; i < text.size();) {
            const bool isBreak = text.compare(i, 2, "\r\n") == 0;
            std::size_t n = isBreak ? 2 : 1;
            while (!isBreak && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
            const std::size_t units =
                isBreak ? static_cast<std::size_t>(lineBreak) : TextBuffer::unitsOf(text.substr(i, n), 1);
            ASSERT_EQ(b.lineOf(pos), line) << "position " << pos;
            ASSERT_EQ(b.slice(pos, units), text.substr(i, n)) << "position " << pos;
            for (std::size_t inside = 1; inside < units; ++inside) {
                EXPECT_EQ(b.lineOf(pos + inside), line) << "position " << pos + inside;
                EXPECT_EQ(b.slice(pos + inside, 1), "") << "position " << pos + inside;
            }
            pos += units;
            i += n;
            if (isBreak) {
                ++line;
                starts.push_back(pos);
            }
        }
        ASSERT_EQ(pos, b.units());
        ASSERT_EQ(b.lines(), starts.size());
        for (std::size_t l = 0; l < starts.size(); ++l) ASSERT_EQ(b.lineStart(l), starts[l]) << "line " << l;
    }
}

// The line queries a view uses agree with the plain text after edits that
// move line breaks across piece edges.
TEST(TextBuffer, LinesAreFoundWhereThePlainTextHasThem) {
    const std::string alphabet[] = {"ab", "\r\n", "\n", "\r", "\xC3\xB1", "\xF0\x9F\x98\x80", std::string(1, '\0')};
    std::mt19937 rng(7);
    std::string text;
    while (text.size() < 3 * TextBuffer::kPiece) text += alphabet[rng() % 7];
    TextBuffer b(1);
    b.assign(text);
    for (int round = 0; round < 6; ++round) {
        // The lines of the plain text, and where each starts.
        std::vector<std::string> lines{""};
        std::vector<std::size_t> starts{0};
        std::size_t units = 0;
        for (std::size_t i = 0; i < text.size();) {
            if (text.compare(i, 2, "\r\n") == 0) {
                i += 2;
                ++units;
                lines.emplace_back();
                starts.push_back(units);
                continue;
            }
            std::size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
            lines.back().append(text, i, n);
            units += TextBuffer::unitsOf(text.substr(i, n), 1);
            i += n;
        }
        ASSERT_EQ(b.lines(), lines.size());
        for (std::size_t k = 0; k < 40; ++k) {
            const std::size_t l = rng() % lines.size();
            ASSERT_EQ(b.lineStart(l), starts[l]) << "line " << l;
            ASSERT_EQ(b.lineOf(starts[l]), l);
            const std::size_t end = starts[l] + TextBuffer::unitsOf(lines[l], 1);
            ASSERT_EQ(b.lineOf(end), l) << "the end of line " << l;
            std::size_t first = 99;
            const auto got = b.lineTexts(l, 3, &first);
            EXPECT_EQ(first, starts[l]);
            ASSERT_EQ(got.size(), std::min<std::size_t>(3, lines.size() - l));
            for (std::size_t j = 0; j < got.size(); ++j) ASSERT_EQ(got[j], lines[l + j]) << "line " << l + j;
            EXPECT_EQ(b.slice(starts[l], end - starts[l]), lines[l]);
        }
        EXPECT_EQ(b.lineStart(lines.size()), b.units());
        EXPECT_EQ(b.lineOf(b.units()), lines.size() - 1);
        // Edits that join and split pieces and breaks.
        for (int i = 0; i < 50; ++i) {
            std::string ins;
            const int n = rng() % 6 == 0 ? static_cast<int>(rng() % 150000) : static_cast<int>(rng() % 4);
            while (static_cast<int>(ins.size()) < n) ins += alphabet[rng() % 7];
            const std::size_t pos = rng() % (b.units() + 1);
            const std::size_t removed = std::min<std::size_t>(rng() % 6 == 0 ? rng() % 100000 : rng() % 3, b.units() - pos);
            if (!b.replace(pos, removed, ins)) continue;
            const std::size_t at = offsetOf(text, pos, 1), to = offsetOf(text, pos + removed, 1);
            text.replace(at, to - at, ins);
        }
        ASSERT_EQ(b.str(), text);
    }
    TextBuffer empty;
    EXPECT_EQ(empty.lines(), 1u);
    EXPECT_EQ(empty.lineTexts(0, 5), std::vector<std::string>{""});
    EXPECT_EQ(empty.lineOf(0), 0u);
}

TEST(TextDisplay, EveryCharacterComesBackFromTheBox) {
    const std::string text = std::string("Pe\xC3\xB1" "a\xC2\xA0" "ok\r\nuno\ndos\rtres\0fin\r\n", 25);
    for (const std::u16string& br : {std::u16string(u"\n"), std::u16string(u"\r\n")}) {
        const std::u16string shown = display::toDisplay(text, br);
        EXPECT_EQ(shown.find(u'\0'), std::u16string::npos);
        EXPECT_EQ(shown.size(), TextBuffer::unitsOf(text, static_cast<int>(br.size())));
        EXPECT_EQ(display::fromDisplay(shown), text);
    }
    EXPECT_EQ(display::toDisplay("a\nb", u"\n"), u"a\u240Ab");
    EXPECT_EQ(display::toDisplay(std::string("\0", 1), u"\n"), u"\u2400");
    // What a widget gives for a line break: its separator, CR LF, lone CR or LF.
    EXPECT_EQ(display::fromDisplay(u"a\u2029b\r\nc\rd\ne"), "a\r\nb\r\nc\r\nd\r\ne");
}

// The longest line is known without reading the text: a line that runs over
// several pieces, one inside a piece, one at the very end, and the first of
// two equal lines.
TEST(TextBuffer, KnowsItsLongestLine) {
    const std::string longRun(3 * TextBuffer::kPiece + 5, 'x');
    struct Case {
        std::string text;
        int lineBreak;
        std::size_t line, units;
    } cases[] = {
        {"", 1, 0, 0},
        {"ab\r\nabc\r\nab", 2, 1, 3},
        {"abc\r\nabc", 1, 0, 3},
        {"a\r\n" + longRun + "\r\nb", 1, 1, longRun.size()},
        {"a\r\nb\r\n" + longRun, 2, 2, longRun.size()},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\r\nabc", 1, 0, 4},  // pairs count two
    };
    for (const Case& c : cases) {
        TextBuffer b(c.lineBreak);
        b.assign(c.text);
        EXPECT_EQ(b.longestLine().line, c.line) << c.text.substr(0, 20);
        EXPECT_EQ(b.longestLine().units, c.units) << c.text.substr(0, 20);
    }
    // Shortening the long line hands the title to the next one; the answer
    // kept from before a change is not given after it (each way of
    // changing the text, asked in between).
    TextBuffer b(1);
    b.assign("abcd\r\nabcdef\r\nabcde");
    EXPECT_EQ(b.longestLine().line, 1u);
    ASSERT_TRUE(b.replace(5, 3, ""));
    EXPECT_EQ(b.longestLine().line, 2u);
    EXPECT_EQ(b.longestLine().units, 5u);
    b.append("xy\r\nz");
    EXPECT_EQ(b.longestLine().units, 7u);
    b.assign("a\r\nbc\r\n");
    EXPECT_EQ(b.longestLine().line, 1u);
    b.clear();
    EXPECT_EQ(b.longestLine().units, 0u);
    // A lone CR is a character of its line.
    b.assign("a\rb\r\nc");
    EXPECT_EQ(b.longestLine().units, 3u);
    EXPECT_EQ(b.units(), 5u);
}

}  // namespace

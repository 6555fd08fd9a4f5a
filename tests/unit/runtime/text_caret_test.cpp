#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "columns.h"
#include "runtime/text_buffer.h"
#include "runtime/text_caret.h"

using namespace gt;
using gt::test::Columns;

namespace {

TextBuffer windowsText(const std::string& utf8) {
    TextBuffer b(2);  // CR LF as two units, as the Windows view counts them
    b.assign(utf8);
    return b;
}

}  // namespace

TEST(TextCaret, StepsOverLineBreaksAndSurrogatePairsWhole) {
    // "uno" 0..3, CR LF 3..5, "d" 5, U+1F600 6..8, "s" 8, CR LF 9..11, "" 11.
    const TextBuffer b = windowsText("uno\r\nd\xF0\x9F\x98\x80s\r\n");
    const TextCaret t(b);
    const struct {
        std::size_t from, left, right, home, end;
    } cases[] = {
        {0, 0, 1, 0, 3},      // the text's start
        {3, 2, 5, 0, 3},      // before a line break: right goes past all of it
        {5, 3, 6, 5, 9},      // after one: left goes back before all of it
        {6, 5, 8, 5, 9},      // before a pair
        {8, 6, 9, 5, 9},      // after it
        {11, 9, 11, 11, 11},  // the text's end, on an empty last line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(c.left, t.left(c.from));
        EXPECT_EQ(c.right, t.right(c.from));
        EXPECT_EQ(c.home, t.home(c.from));
        EXPECT_EQ(c.end, t.end(c.from));
    }
}

TEST(TextCaret, EveryStepIsAChangeTheBufferTakesAndStepsBack) {
    // Symbols (a lone LF, a lone CR, a NUL), a pair, accents, empty lines.
    const std::string text = std::string("Pe\xc3\xb1" "a\nx\r\r\n\r\ny") + std::string(1, '\0') +
                             "\xF0\x9F\x98\x80\r\nfin";
    const TextBuffer b = windowsText(text);
    const TextCaret t(b);
    std::vector<std::size_t> stops{0};
    while (stops.back() < b.units()) stops.push_back(t.right(stops.back()));
    EXPECT_EQ(16u, stops.size() - 1);  // characters and line breaks, one step each
    for (std::size_t i = 1; i < stops.size(); ++i) {
        EXPECT_EQ(stops[i - 1], t.left(stops[i]));
        TextBuffer copy = windowsText(text);
        const TextChange c = t.erased({stops[i], stops[i]}, false);
        EXPECT_EQ(stops[i - 1], c.pos);
        EXPECT_TRUE(copy.replace(c.pos, c.removed, "")) << stops[i];
    }
}

TEST(TextCaret, WordsAreRunsBetweenSpacesAndLineEndsAreStops) {
    const TextBuffer b = windowsText("uno  dos\r\ntres");
    const TextCaret t(b);
    EXPECT_EQ(5u, t.right(0, true));
    EXPECT_EQ(8u, t.right(5, true));   // the line's end
    EXPECT_EQ(10u, t.right(8, true));  // the next line's start
    EXPECT_EQ(8u, t.left(10, true));
    EXPECT_EQ(5u, t.left(8, true));
    EXPECT_EQ(0u, t.left(5, true));
    EXPECT_EQ(14u, t.right(14, true));
    const TextSelection w = t.wordAt(6);
    EXPECT_EQ(5u, w.lo());
    EXPECT_EQ(8u, w.hi());
    const TextSelection gap = t.wordAt(3);
    EXPECT_EQ(3u, gap.lo());
    EXPECT_EQ(5u, gap.hi());
}

TEST(TextCaret, EditsReplaceTheSelectionOrOneStep) {
    const TextBuffer b = windowsText("ab\r\ncd");
    const TextCaret t(b);
    const struct {
        TextSelection sel;
        int key;  // 0 typed, 1 Backspace, 2 Delete
        std::u16string typed;
        std::size_t pos, removed;
        std::string inserted;
    } cases[] = {
        {{1, 5}, 0, u"x\ny", 1, 4, "x\r\ny"},     // a pasted lone LF becomes a line break
        {{2, 2}, 0, u"\r\n", 2, 0, "\r\n"},       // Enter
        {{6, 6}, 0, u"\u240A\u2400", 6, 0, std::string("\n\0", 2)},  // the symbols, as their characters
        {{4, 4}, 1, u"", 2, 2, ""},               // Backspace after a line break: all of it
        {{2, 2}, 2, u"", 2, 2, ""},               // Delete before one
        {{0, 0}, 1, u"", 0, 0, ""},               // nothing before the start
        {{6, 6}, 2, u"", 6, 0, ""},               // nothing after the end
        {{5, 1}, 1, u"", 1, 4, ""},               // a selection made backwards
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        const TextChange got = c.key == 0 ? t.typed(c.sel, c.typed) : t.erased(c.sel, c.key == 2);
        EXPECT_EQ(c.pos, got.pos);
        EXPECT_EQ(c.removed, got.removed);
        EXPECT_EQ(c.inserted, got.inserted);
    }
}

TEST(TextCaret, UpAndDownKeepTheColumnWithTabsExpanded) {
    const TextBuffer b = windowsText("a\tb\r\nlonger line\r\nxy");
    const TextCaret t(b);
    const Columns m;
    EXPECT_EQ(9, t.xOf(3, m));                 // "a\tb": the tab reaches 8
    EXPECT_EQ(1u, t.at(0, 3, m));              // nearer the tab's start than its end
    EXPECT_EQ(2u, t.at(0, 5, m));
    EXPECT_EQ(3u, t.at(0, 100, m));            // past the end: the end
    EXPECT_EQ(5u + 9, t.vertical(3, 1, m.width(u"a\tb"), m));
    EXPECT_EQ(18u + 2, t.vertical(5 + 9, 1, 9, m));    // a short line: its end
    EXPECT_EQ(20u, t.vertical(0, 99, 5, m));   // past the last line
    EXPECT_EQ(0u, t.vertical(20, -99, 0, m));
}

TEST(TextCaret, PositionsFollowAChangeElsewhere) {
    const TextChange c{10, 4, "abc"};
    const struct {
        std::size_t before, after;
    } cases[] = {{3, 3}, {10, 10}, {12, 10}, {14, 13}, {20, 19}};
    for (const auto& k : cases) EXPECT_EQ(k.after, movedBy(k.before, c, 3)) << k.before;
}

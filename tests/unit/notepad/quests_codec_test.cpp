#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "quests_cases.h"
#include "forms/notepad/quests_codec.h"

using namespace gt;

namespace {

const Windows1252 kCp;

// Opened, saved unchanged, edited once and saved: see quests_cases.h.
TEST(QuestsCodec, FilesComeBackAsTheyWereAndEditsChangeOnlyTheirBytes) {
    for (const auto& c : test::questsCases()) {
        quests::FileFormat format;
        const std::string text = quests::decode(c.file, kCp, &format);
        EXPECT_EQ(text, c.text) << c.what;
        const quests::Encoded same = quests::encode(text, format, kCp);
        EXPECT_TRUE(same.ok()) << c.what;
        EXPECT_EQ(same.bytes, c.file) << c.what << ": saved unchanged";

        TextBuffer box;
        box.assign(text);
        ASSERT_TRUE(box.replace(box.lineStart(c.line), 0, c.typed)) << c.what;
        format.edited(c.line, c.line, test::breaksIn(c.typed));
        const quests::Encoded edited = quests::encode(box, format, kCp);
        EXPECT_TRUE(edited.ok()) << c.what;
        EXPECT_EQ(edited.bytes, c.edited) << c.what << ": saved after the edit";
    }
}

// Read in two parts cut anywhere, and byte by byte: the same text and
// format as the whole file, also where a later part proves an earlier
// decision wrong and the file is read again.
TEST(QuestsCodec, ReadingInPartsGivesWhatTheWholeFileGives) {
    int restarted = 0;
    for (const auto& c : test::questsCases()) {
        quests::FileFormat whole;
        const std::string text = quests::decode(c.file, kCp, &whole);
        quests::FileFormat format;
        int restarts = 0;
        for (std::size_t cut = 0; cut <= c.file.size(); ++cut) {
            EXPECT_EQ(test::decodeInParts(c.file, {cut}, kCp, format, restarts), text) << c.what << ", cut at " << cut;
            EXPECT_TRUE(format == whole) << c.what << ", cut at " << cut;
            restarted += restarts;
        }
        std::vector<std::size_t> everyByte;
        for (std::size_t i = 1; i < c.file.size(); ++i) everyByte.push_back(i);
        EXPECT_EQ(test::decodeInParts(c.file, everyByte, kCp, format, restarts), text) << c.what << ", byte by byte";
        EXPECT_TRUE(format == whole) << c.what << ", byte by byte";
    }
    EXPECT_GT(restarted, 0);  // the table holds files that need it
}

TEST(QuestsCodec, TheFirstNonAsciiSequenceDecidesTheEncoding) {
    const struct {
        const char* what;
        std::string file;
        quests::Encoding encoding;
    } cases[] = {
        {"ASCII only", "abc\r\n", quests::Encoding::Ansi},
        {"a two-byte sequence", "\xC3\xA9", quests::Encoding::Utf8},
        {"a four-byte sequence", "\xF0\x9F\x98\x80", quests::Encoding::Utf8},
        {"an overlong form", "\xC0\xAF", quests::Encoding::Ansi},
        {"a surrogate", "\xED\xA0\x80", quests::Encoding::Ansi},
        {"past U+10FFFF", "\xF4\x90\x80\x80", quests::Encoding::Ansi},
        {"cut short at the end", "\xC3\xA9\xE2\x82", quests::Encoding::Ansi},
        {"a lone continuation byte", "a\x80", quests::Encoding::Ansi},
        {"a mark", "\xEF\xBB\xBF" "abc", quests::Encoding::Utf8WithMark},
        {"a mark inside the text", "a\xEF\xBB\xBF", quests::Encoding::Utf8},
        {"the UTF-16 LE mark", std::string("\xFF\xFE" "a\0", 4), quests::Encoding::Utf16Le},
        {"the UTF-16 BE mark", std::string("\xFE\xFF\0a", 4), quests::Encoding::Utf16Be},
        {"\xC3\xBF\xC3\xBE in ANSI, not at the start", "a\xFF\xFE", quests::Encoding::Ansi},
    };
    for (const auto& c : cases) {
        quests::FileFormat f;
        quests::decode(c.file, kCp, &f);
        EXPECT_EQ(f.encoding, c.encoding) << c.what;
    }
}

// A part read before the file's end: the bytes it holds of UTF-8, and
// where the next part takes over.
TEST(QuestsCodec, APartIsUtf8SoFarUntilAByteSaysOtherwise) {
    using V = quests::Utf8Check::Verdict;
    const struct {
        const char* what;
        std::string part;
        bool last;
        V verdict;
        std::size_t whole;  // the bytes of whole characters; the rest waits for the next part
    } cases[] = {
        {"ASCII says nothing", "abc\r\n", false, V::NoSign, 5},
        {"an empty last part", "", true, V::NoSign, 0},
        {"a sequence after ASCII", "ab\xC3\xA9", false, V::Utf8, 4},
        {"a sequence cut by the part's end waits", "a\xC3\xA9\xE2\x82", false, V::Utf8, 3},
        {"cut by the file's end, it is no character", "a\xC3\xA9\xE2\x82", true, V::NotUtf8, 0},
        {"a byte UTF-8 never has, after good sequences", "\xC3\xA9 \xFF", false, V::NotUtf8, 0},
    };
    for (const auto& c : cases) {
        const quests::Utf8Check check = quests::checkUtf8(c.part, c.last);
        EXPECT_EQ(check.verdict, c.verdict) << c.what;
        EXPECT_EQ(check.whole, c.whole) << c.what;
    }
}

TEST(QuestsCodec, ACrAnywhereRulesTheLinesAndContradictsLfLines) {
    using L = quests::LineRule;
    const struct {
        const char* what;
        L before;
        std::string part;
        std::optional<L> after;
    } cases[] = {
        {"no break yet", L::Undecided, "abc", L::Undecided},
        {"LF lines", L::Undecided, "a\nb\n", L::Lf},
        {"a CR after an LF in the same part", L::Undecided, "a\nb\r", L::CrRules},
        {"more LF lines", L::Lf, "c\nd", L::Lf},
        {"a CR after LF lines", L::Lf, "c\r\n", std::nullopt},
        {"a lone LF once CR rules", L::CrRules, "a\nb", L::CrRules},
    };
    for (const auto& c : cases) EXPECT_EQ(quests::lineRuleAfter(c.before, c.part), c.after) << c.what;
}

TEST(QuestsCodec, AListTypedIntoTheBoxIsItsTextAndOneCrLf) {
    const struct {
        std::string text;
        std::string file;
    } cases[] = {
        {"abc", "abc\r\n"},
        {"", "\r\n"},
        {"uno\r\ndos\r\n", "uno\r\ndos\r\n\r\n"},
        {"Se\xC3\xB1or \xE2\x82\xAC", "Se\xF1or \x80\r\n"},
    };
    for (const auto& c : cases) {
        const quests::Encoded e = quests::encode(c.text, quests::typedFormat(), kCp);
        EXPECT_TRUE(e.ok());
        EXPECT_EQ(e.bytes, c.file) << c.text;
        quests::FileFormat f;
        EXPECT_EQ(quests::decode(e.bytes, kCp, &f), c.text) << "opened again";
        EXPECT_EQ(quests::encode(c.text, f, kCp).bytes, c.file) << "no line more at each save";
    }
}

TEST(QuestsCodec, EveryWindows1252CharacterSurvivesARoundTrip) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') bytes.push_back(static_cast<char>(b));
    quests::FileFormat f;
    const std::string text = quests::decode(bytes, kCp, &f);
    EXPECT_NE(text.find("\xE2\x82\xAC"), std::string::npos);  // 0x80 is the euro sign
    const quests::Encoded e = quests::encode(text, f, kCp);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.bytes, bytes);
}

TEST(QuestsCodec, CharactersTheEncodingCannotHoldAreNamedNotReplaced) {
    quests::FileFormat ansi;
    const quests::Encoded e =
        quests::encode("Jugador \xD0\x96 y \xF0\x9F\x98\x80 y \xD0\x96 otra vez", ansi, kCp);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.unencodable, (std::vector<char32_t>{0x0416, 0x1F600}));
    EXPECT_TRUE(e.bytes.empty());

    quests::FileFormat utf8;
    utf8.encoding = quests::Encoding::Utf8;
    EXPECT_TRUE(quests::encode("\xD0\x96 \xF0\x9F\x98\x80", utf8, kCp).ok());
    const quests::Encoded broken = quests::encode("roto \xC3", utf8, kCp);
    EXPECT_EQ(broken.unencodable, (std::vector<char32_t>{0xFFFD}));
    EXPECT_TRUE(broken.bytes.empty());
}

// UTF-16 that is not well formed: half a pair alone is shown, and saved,
// as U+FFFD; a last byte of its own is no character, and the decoder says
// the file is damaged, read whole or in parts.
TEST(QuestsCodec, DamagedUtf16IsToldAndNeverHalfRead) {
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string file;
        std::string text;
        bool damaged;
        std::string saved;  // after no edit
    } cases[] = {
        {"a lone high half", "\xFF\xFE" "a\0=\xD8" "b\0"s, "a\xEF\xBF\xBD" "b", false, "\xFF\xFE" "a\0\xFD\xFF" "b\0"s},
        {"a lone low half, big endian", "\xFE\xFF\0a\xDE\0"s, "a\xEF\xBF\xBD", false, "\xFE\xFF\0a\xFF\xFD"s},
        {"a high half last", "\xFF\xFE" "a\0=\xD8"s, "a\xEF\xBF\xBD", false, "\xFF\xFE" "a\0\xFD\xFF"s},
        {"an odd length", "\xFF\xFE" "a\0b\0c"s, "ab", true, "\xFF\xFE" "a\0b\0"s},
        {"a mark and one byte", "\xFF\xFE" "a"s, "", true, "\xFF\xFE"s},
    };
    for (const auto& c : cases) {
        for (std::size_t cut = 0; cut <= c.file.size(); ++cut) {
            quests::Decoder d(kCp);
            std::string text;
            ASSERT_TRUE(d.feed(std::string_view(c.file).substr(0, cut), false, text));
            ASSERT_TRUE(d.feed(std::string_view(c.file).substr(cut), true, text));
            EXPECT_EQ(text, c.text) << c.what << ", cut at " << cut;
            EXPECT_EQ(d.damaged(), c.damaged) << c.what << ", cut at " << cut;
            EXPECT_EQ(quests::encode(text, d.format(), kCp).bytes, c.saved) << c.what;
        }
    }
}

// Lines of a mixed file keep their own breaks before and after an edit.
TEST(QuestsCodec, EditsMoveTheBreaksOfTheLinesAfterThem) {
    using R = quests::FileFormat::Run;
    auto runs = [](const quests::FileFormat& f) {
        std::vector<std::pair<std::size_t, std::size_t>> out;
        for (const R& r : f.others) out.emplace_back(r.first, r.count);
        return out;
    };
    using V = std::vector<std::pair<std::size_t, std::size_t>>;
    const struct {
        const char* what;
        std::size_t first, last;
        std::ptrdiff_t added;
        V runs;
    } cases[] = {
        {"typing inside a line", 3, 3, 0, {{2, 2}, {7, 1}}},
        {"a new line before the runs", 0, 0, 1, {{3, 2}, {8, 1}}},
        {"a new line inside a run", 2, 2, 1, {{3, 2}, {8, 1}}},
        {"joining two lines of a run", 2, 3, -1, {{2, 1}, {6, 1}}},
        {"lines removed across both runs", 3, 7, -4, {{2, 2}}},
        {"the whole text", 0, 8, 0, {}},
    };
    for (const auto& c : cases) {
        quests::FileFormat f;
        f.others = {R{2, 2}, R{7, 1}};
        f.edited(c.first, c.last, c.added);
        EXPECT_EQ(runs(f), c.runs) << c.what;
    }
}

}  // namespace

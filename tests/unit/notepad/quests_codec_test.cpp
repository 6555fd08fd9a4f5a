#include <gtest/gtest.h>

#include <string>

#include "windows/notepad/quests_codec.h"

using namespace gt;

namespace {

const Windows1252 kCp;

TEST(QuestsCodec, OpeningEndsEveryLineWithCrLf) {
    const struct {
        const char* what;
        std::string file;
        std::string text;
    } cases[] = {
        {"two lines", "uno\r\ndos\r\n", "uno\r\ndos\r\n"},
        {"last line without ending", "uno\r\ndos", "uno\r\ndos\r\n"},
        {"empty file", "", ""},
        {"lone CR between words", "uno\rdos", "uno\r\ndos\r\n"},
        {"lone CR at the end", "uno\r", "uno\r\n"},
        {"LF-only lines are one line", "uno\ndos\n", "uno\ndos\n\r\n"},
        {"LF then CR LF", "a\n\r\n", "a\n\r\n"},
        {"one empty line", "\r\n", "\r\n"},
        {"empty lines", "\r\r\n\r", "\r\n\r\n\r\n"},
        {"Windows-1252 letters", "Pe\xF1" "a \x80", "Pe\xC3\xB1" "a \xE2\x82\xAC\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quests::decode(c.file, kCp), c.text) << c.what;
        // Read in parts, cut anywhere (a CR LF too), or byte by byte: the
        // same text.
        const std::string_view file = c.file;
        for (std::size_t cut = 0; cut <= file.size(); ++cut) {
            quests::Decoder d(kCp);
            std::string text;
            d.feed(file.substr(0, cut), false, text);
            d.feed(file.substr(cut), true, text);
            EXPECT_EQ(text, c.text) << c.what << ", cut at " << cut;
        }
        quests::Decoder d(kCp);
        std::string text;
        for (char b : file) d.feed(std::string_view(&b, 1), false, text);
        d.feed({}, true, text);
        EXPECT_EQ(text, c.text) << c.what << ", byte by byte";
    }
}

TEST(QuestsCodec, SavingWritesTheTextAndOneCrLf) {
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
        const quests::Encoded e = quests::encode(c.text, kCp);
        EXPECT_TRUE(e.ok());
        EXPECT_EQ(e.bytes, c.file) << c.text;
    }
}

TEST(QuestsCodec, EachSaveAndOpenAddsOneEmptyLine) {
    std::string text = "abc";
    std::string file = quests::encode(text, kCp).bytes;
    EXPECT_EQ(file, "abc\r\n");
    text = quests::decode(file, kCp);
    file = quests::encode(text, kCp).bytes;
    EXPECT_EQ(file, "abc\r\n\r\n");
    EXPECT_EQ(quests::decode(file, kCp), "abc\r\n\r\n");
}

TEST(QuestsCodec, EveryWindows1252CharacterSurvivesARoundTrip) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') bytes.push_back(static_cast<char>(b));
    const std::string text = quests::decode(bytes, kCp);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_NE(text.find("\xE2\x82\xAC"), std::string::npos);  // 0x80 is the euro sign
    const quests::Encoded e = quests::encode(text, kCp);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.bytes, bytes + "\r\n\r\n");
}

TEST(QuestsCodec, CharactersOutsideTheCodePageAreNamedNotReplaced) {
    const quests::Encoded e =
        quests::encode("Jugador \xD0\x96 y \xF0\x9F\x98\x80 y \xD0\x96 otra vez", kCp);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.unencodable, (std::vector<char32_t>{0x0416, 0x1F600}));
    EXPECT_EQ(e.bytes.find('?'), std::string::npos);
}

}  // namespace

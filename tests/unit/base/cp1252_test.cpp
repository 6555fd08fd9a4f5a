#include <gtest/gtest.h>

#include "base/cp1252.h"

using namespace gt;

TEST(Cp1252, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = cp1252::toUtf8(all);
    std::vector<char32_t> bad;
    EXPECT_EQ(cp1252::fromUtf8(utf8, &bad), all);
    EXPECT_TRUE(bad.empty());
}

TEST(Cp1252, SpanishLettersAndTheEuro) {
    EXPECT_EQ(cp1252::toUtf8("Le\xF1" "ador \x80"), "Leñador €");
    EXPECT_EQ(cp1252::fromUtf8("Túnica ñ €"), "T\xFAnica \xF1 \x80");
}

TEST(Cp1252, UnencodableCharactersAreReportedNotReplaced) {
    std::vector<char32_t> bad;
    const std::string out = cp1252::fromUtf8("a\xE2\x82\xBD b\xE4\xB8\xAD\xE2\x82\xBD", &bad);  // ₽ 中 ₽
    EXPECT_EQ(bad, (std::vector<char32_t>{0x20BD, 0x4E2D}));
    EXPECT_EQ(out.find('?'), std::string::npos);
    EXPECT_FALSE(cp1252::encodable("\xF0\x9F\x98\x80"));  // an emoji
    EXPECT_FALSE(cp1252::encodable("\xC3"));              // cut-off UTF-8
    EXPECT_TRUE(cp1252::encodable("Guardar \r\n"));
}

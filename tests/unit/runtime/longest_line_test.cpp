#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/longest_line.h"
#include "runtime/text_buffer.h"

using namespace gt;

namespace {

// The scroll range's width is laid out again only when another line became
// the longest; the same line typed into moves by the estimate of what was
// typed, and a line too long to lay out is estimated.
TEST(LongestLineWidth, MeasuresAgainOnlyWhenTheLongestLineChanges) {
    TextBuffer text(1);
    text.assign("uno\r\ntres\r\ndos");
    LongestLineWidth<int> w;
    std::vector<std::size_t> measured;
    auto get = [&] {
        return w.get(text, [&](std::size_t line) { measured.push_back(line); return 10 * static_cast<int>(line + 1); },
                     [](std::size_t units) { return static_cast<int>(units); });
    };
    EXPECT_EQ(get(), 20);
    EXPECT_EQ(get(), 20);  // nothing changed
    text.replace(0, 1, "");  // "no": another line changed
    EXPECT_EQ(get(), 20);
    text.replace(4, 0, "xx");  // "xxtres" is still the longest, now longer
    EXPECT_EQ(get(), 22);      // by the estimate of two characters
    text.replace(4, 2, "");
    EXPECT_EQ(get(), 20);
    text.replace(4, 0, std::string(20, 'z'));  // a paste: measured again
    EXPECT_EQ(get(), 20);
    text.replace(4, 20, "");  // and taken back
    EXPECT_EQ(get(), 20);
    text.replace(0, 0, "yyyyyyyy");  // the first line now the longest
    EXPECT_EQ(get(), 10);
    w.forget();  // a new font
    EXPECT_EQ(get(), 10);
    EXPECT_EQ(measured, (std::vector<std::size_t>{1, 1, 1, 0, 0}));

    text.assign("a\r\n" + std::string(LongestLineWidth<int>::kMeasured + 1, 'b'));
    EXPECT_EQ(get(), static_cast<int>(LongestLineWidth<int>::kMeasured + 1));
    EXPECT_EQ(measured.size(), 5u);  // estimated, not laid out
}

}  // namespace

// The font size step a renderer takes where its font draws a designed text
// wider (or, wrapped, taller) than its control.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/text_fit.h"

using namespace gt;

namespace {

TEST(TextFit, TableOfRooms) {
    // A text 10 pixels wide a point and 2 tall a point, as a font scaled by size.
    auto measure = [](double size) {
        return TextExtent{static_cast<int>(std::lround(size * 10)), static_cast<int>(std::lround(size * 2))};
    };
    struct Case {
        const char* what;
        double designed;
        TextExtent room;
        double want;
    } cases[] = {
        {"fits as designed", 8, {80, 16}, 8},
        {"a pixel too wide: half a point smaller", 8, {79, 0}, 7.5},
        {"too tall once wrapped: as many steps as it takes", 8, {0, 13}, 6.5},
        {"both ways: the smaller of the two", 8, {70, 15}, 7},
        {"never below three quarters, even if still too wide", 8, {10, 0}, 6},
        {"no room given: the designed size", 9, {0, 0}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(fittedFontSize(c.designed, c.room, measure), c.want);
    }
}

}  // namespace

// The scroll that keeps the caret in sight: just enough up and down, a
// quarter of the view beyond the caret across.
#include <gtest/gtest.h>

#include "runtime/caret_scroll.h"

using namespace gt;

TEST(CaretScroll, UpAndDownTheCaretsLineBecomesTheFirstOrLastInSight) {
    const struct {
        std::size_t line, top, page, top2;
    } cases[] = {
        {5, 3, 4, 3},    // in sight: the view stays
        {3, 3, 4, 3},    // the first line
        {6, 3, 4, 3},    // the last line
        {2, 3, 4, 2},    // above: it becomes the first
        {0, 9, 4, 0},
        {7, 3, 4, 4},    // below: it becomes the last
        {100, 0, 10, 91},
        {5, 5, 0, 5},    // a view too low for a whole line shows the caret's
        {6, 5, 0, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(c.top2, caretScrollTop(c.line, c.top, c.page)) << c.line << " " << c.top;
}

TEST(CaretScroll, AcrossTheViewJumpsAQuarterPastTheEdgeTheCaretCrossed) {
    const struct {
        long long x, scrolled, room, after;
    } cases[] = {
        {50, 0, 200, 0},      // in sight
        {199, 0, 200, 0},     // the last pixel in sight
        {200, 0, 200, 50},    // past the right edge: three quarters across
        {1000, 0, 200, 850},  // far past it
        {300, 400, 200, 250}, // past the left edge: a quarter in from it
        {30, 400, 200, 0},    // never before the lines' start
        {400, 400, 200, 400}, // the first pixel in sight
        {5, 0, 0, 5},         // no room at all: the caret is put in sight
        {5, 0, 3, 3},         // too narrow for a quarter: in sight at the right edge
    };
    for (const auto& c : cases) {
        const long long after = caretScrollX(c.x, c.scrolled, c.room);
        EXPECT_EQ(c.after, after) << c.x << " " << c.scrolled << " " << c.room;
        const long long room = std::max<long long>(1, c.room);
        EXPECT_TRUE(c.x >= after && c.x <= after + room - 1) << c.x;  // in sight after it
    }
}

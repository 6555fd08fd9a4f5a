// Where a text view scrolls to keep the caret in sight, one rule for both
// builds. Up and down, just enough: the caret's line becomes the first or
// the last line in sight. Across, past an edge the view jumps a quarter of
// its width beyond the caret, as the system's multi-line edit box does, so
// that typing along a long line moves the view once every quarter width,
// not at every character.
#pragma once

#include <algorithm>
#include <cstddef>

namespace gt {

// The first line shown, for the caret on `line`, `page` whole lines in sight.
inline std::size_t caretScrollTop(std::size_t line, std::size_t top, std::size_t page) {
    page = std::max<std::size_t>(1, page);
    if (line < top) return line;
    if (line >= top + page) return line - page + 1;
    return top;
}

// How far the view is scrolled across, for the caret `x` pixels from the
// lines' start, the view scrolled by `scrolled` and `room` pixels wide for
// the text (its margins left out). The caret is in sight from `scrolled`
// to `scrolled + room - 1`.
inline long long caretScrollX(long long x, long long scrolled, long long room) {
    room = std::max<long long>(1, room);
    if (x < scrolled) return std::max<long long>(0, x - room / 4);
    if (x > scrolled + room - 1) return std::max<long long>(0, x - room + std::max<long long>(1, room / 4));
    return scrolled;
}

}  // namespace gt

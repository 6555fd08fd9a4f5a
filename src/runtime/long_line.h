// How a view shows a line too long to lay out or measure whole at every
// paint, key or click (a damaged list can be one line of 100 MB): only a
// slice of it around what is needed, starting on a multiple of kStep;
// whatever comes before the slice is reckoned by the font's average
// character width. Both front ends follow it, so a caret, a click or a
// paint costs the same on a line of any length.
#pragma once

#include <algorithm>
#include <cstddef>

namespace gt::long_line {

// Lines longer than this many characters are long.
inline constexpr std::size_t kLongLine = 8192;
inline constexpr std::size_t kStep = 256;
// The characters laid out of a long line at a time.
inline constexpr std::size_t kSlice = 4 * kStep;

// The first character a view measures from to find how far along its
// line character `col` is drawn (0: the line is measured from its start).
inline std::size_t measuredFrom(std::size_t col) { return col > kLongLine ? col / kStep * kStep : 0; }

// The first character of the slice of a long line of `length` characters
// laid out to show character `around` (clamped so the slice ends with the
// line when `around` is near its end).
inline std::size_t sliceFrom(std::size_t around, std::size_t length) {
    const std::size_t last = length > kSlice ? (length - kSlice + kStep - 1) / kStep * kStep : 0;
    return std::min(around / kStep * kStep, last);
}

}  // namespace gt::long_line

// How wide the horizontal scroll range must be: the width of the text's
// longest line, measured by the view with its font. The line is measured
// again only when another line becomes the longest; the same line typed
// into moves by the estimate of what was typed, and a line too long to lay
// out at a bearable cost is estimated from its length instead.
#pragma once

#include <cstddef>

#include "runtime/text_buffer.h"

namespace gt {

template <class Width>
class LongestLineWidth {
public:
    // Longer lines are estimated, not laid out.
    static constexpr std::size_t kMeasured = std::size_t{1} << 18;
    // A change of the same line by at most this many characters is reckoned.
    static constexpr std::size_t kTyped = 8;

    // `measure(line)` lays out line `line` and gives its width;
    // `estimate(units)` gives the width of a line of `units` characters.
    template <class Measure, class Estimate>
    Width get(const TextBuffer& text, Measure&& measure, Estimate&& estimate) {
        const TextBuffer::Longest l = text.longestLine();
        if (known_ && l.line == line_ && l.units == units_) return width_;
        const std::size_t moved = l.units > units_ ? l.units - units_ : units_ - l.units;
        if (known_ && l.line == line_ && moved <= kTyped && l.units <= kMeasured && units_ <= kMeasured) {
            // The same line, typed into: its width moves by the estimate of
            // what was typed, with no new layout at every key. The view's
            // own measure of the lines it draws (the edited one among them)
            // puts right what the estimate misses. More than a few keys'
            // worth (a paste, a new text) is measured again.
            width_ = width_ + estimate(l.units) - estimate(units_);
            units_ = l.units;
            return width_;
        }
        known_ = true;
        line_ = l.line;
        units_ = l.units;
        width_ = l.units > kMeasured ? estimate(l.units) : measure(l.line);
        return width_;
    }

    // A new text or a new font: measure again at the next get().
    void forget() { known_ = false; }

private:
    bool known_ = false;
    std::size_t line_ = 0, units_ = 0;
    Width width_{};
};

}  // namespace gt

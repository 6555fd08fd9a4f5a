// A designed text in a control that the platform's font draws wider than
// the design's room for it (or, for a text that wraps, taller): the font
// size at which it fits, so that a renderer shrinks the font a step at a
// time rather than cut the text. Both front ends measure with their own
// fonts; the rule is this one.
#pragma once

namespace gt {

struct TextExtent {
    int width = 0;
    int height = 0;
};

// Half a point at a time, down to three quarters of the designed size; the
// smallest size when nothing fits (the least cut). `measure(size)` gives the
// text's extent at a font size in points; only the parts of `room` above
// zero are compared (0: no limit that way).
template <class Measure>
double fittedFontSize(double designed, TextExtent room, Measure&& measure) {
    const double floor = designed * 0.75;
    auto fits = [&](double size) {
        const TextExtent e = measure(size);
        return (room.width <= 0 || e.width <= room.width) && (room.height <= 0 || e.height <= room.height);
    };
    double size = designed;
    while (!fits(size)) {
        if (size - 0.5 < floor) return floor;
        size -= 0.5;
    }
    return size;
}

}  // namespace gt

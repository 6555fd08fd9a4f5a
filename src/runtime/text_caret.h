// The caret rules of a text box that draws a TextBuffer itself: where the
// caret goes for each movement, and what typing and erasing change (the
// TextEditor applies them). Positions are the buffer's units; a line break
// is one step of the caret (two units where the buffer counts CR LF as
// two), a surrogate pair is one step.
//
// Everything here works on one line at a time, so nothing costs time in
// proportion to the whole text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/text_buffer.h"

namespace gt {

// How wide a part of a shown line is, tabs expanded (the view measures with
// its font; tests count characters).
class LineMeasure {
public:
    virtual ~LineMeasure() = default;
    virtual int width(std::u16string_view shown) const = 0;
    // A view that reckons the start of a long line instead of laying it out:
    // the first character it needs to see to measure up to character `col`
    // (0: all of them).
    virtual std::size_t measuredFrom(std::size_t /*col*/) const { return 0; }
    // The width up to the end of `shown`, which is the line's characters
    // from `from` (as measuredFrom gave it) on.
    virtual int widthFrom(std::size_t from, std::u16string_view shown) const { return from == 0 ? width(shown) : 0; }
};

struct TextSelection {
    std::size_t anchor = 0;  // where the selection began
    std::size_t caret = 0;   // where it ends; the caret is here
    std::size_t lo() const { return anchor < caret ? anchor : caret; }
    std::size_t hi() const { return anchor < caret ? caret : anchor; }
    bool empty() const { return anchor == caret; }
};

class TextCaret {
public:
    explicit TextCaret(const TextBuffer& text) : text_(text) {}

    // A line as shown (lone CR, LF and NUL as their symbols), without its
    // line break; `start` gets where it starts.
    std::u16string line(std::size_t line, std::size_t* start = nullptr) const;

    // One step left or right; by words with `word` (Ctrl).
    std::size_t left(std::size_t pos, bool word = false) const;
    std::size_t right(std::size_t pos, bool word = false) const;
    std::size_t home(std::size_t pos) const;
    std::size_t end(std::size_t pos) const;
    // Where line `n`'s characters end (before its line break).
    std::size_t lineEnd(std::size_t n) const;
    // `lines` lines down (negative: up), at the place nearest to `x` on it.
    std::size_t vertical(std::size_t pos, long long lines, int x, const LineMeasure& m) const;
    // The place on `line` nearest to `x`.
    std::size_t at(std::size_t line, int x, const LineMeasure& m) const;
    // How far from its line's start `pos` is drawn.
    int xOf(std::size_t pos, const LineMeasure& m) const;
    // The word around `pos` (a run of letters and digits, or of other
    // characters that are not spaces), as a double click selects it.
    TextSelection wordAt(std::size_t pos) const;

    // What typing, pasting or Enter changes: `shown` (symbols shown as
    // their characters, any line break as CR LF) in place of the selection.
    TextChange typed(const TextSelection& sel, std::u16string_view shown) const;
    // What Backspace (`forward` false) or Delete changes: the selection, or
    // the character (a whole line break) beside the caret. Nothing to
    // change gives an empty change.
    TextChange erased(const TextSelection& sel, bool forward) const;

private:
    const TextBuffer& text_;
};

// Where position `p` is after `c` (which inserted `insertedUnits` units):
// after the change when it lay behind it, at its start when it lay inside.
std::size_t movedBy(std::size_t p, const TextChange& c, std::size_t insertedUnits);

}  // namespace gt

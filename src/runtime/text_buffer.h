// The text of a multi-line text box, kept in pieces of a few dozen kilobytes
// so that an edit anywhere costs time in proportion to the edit, not to the
// whole text, however large it is.
//
// Positions are counted as the text box widgets count them: UTF-16 code
// units of the text as shown. A line break (CR LF in the program's text) is
// `lineBreakUnits` units: 1 where the widget keeps one separator per line
// break (Qt), 2 where it keeps CR LF itself (the Windows edit control). A
// lone CR, a lone LF and a NUL are shown as one visible symbol each, one
// unit (see text_display.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gt {

// One edit of a text box: `removed` units at `pos` replaced by `inserted`
// (the program's text: UTF-8, CR LF between lines).
struct TextChange {
    std::size_t pos = 0;
    std::size_t removed = 0;
    std::string inserted;
};

// Where a change was, in units: `removed` units at `pos` gave way to
// `inserted` units.
struct TextSpan {
    std::size_t pos = 0, removed = 0, inserted = 0;
};

class TextBuffer {
public:
    explicit TextBuffer(int lineBreakUnits = 1) : lineBreak_(lineBreakUnits) {}

    void assign(std::string_view utf8);
    void append(std::string_view utf8);
    void clear() {
        pieces_.clear();
        bytes_ = units_ = breaks_ = 0;
        longestKnown_ = false;
    }

    // Applies a change. False (and nothing changed) when the range does not
    // lie inside the text or does not start and end between characters.
    bool replace(std::size_t pos, std::size_t removed, std::string_view inserted);

    std::size_t bytes() const { return bytes_; }
    std::size_t units() const { return units_; }
    int lineBreakUnits() const { return lineBreak_; }
    bool empty() const { return bytes_ == 0; }

    // Lines, for a view that shows a few of them: each piece knows how many
    // line breaks it holds, so finding a line costs one pass over the piece
    // list and one over a single piece, whatever the size of the text.
    std::size_t lines() const { return breaks_ + 1; }
    // Where line `line` (from 0) starts; units() for a line past the last.
    std::size_t lineStart(std::size_t line) const;
    // The line that position `pos` lies on (a position at a line's end,
    // before its line break, belongs to that line).
    std::size_t lineOf(std::size_t pos) const;
    // The line with the most units (the first of equals) and its units
    // without its line break; one pass over the piece list after a change,
    // kept until the next (a view asks for it several times a key).
    struct Longest {
        std::size_t line = 0, units = 0;
    };
    Longest longestLine() const;
    // Up to `count` whole lines from `first` on, without their line breaks;
    // `firstStart` gets where the first of them starts.
    std::vector<std::string> lineTexts(std::size_t first, std::size_t count, std::size_t* firstStart = nullptr) const;
    // The text of `n` units from `pos` (fewer at the end of the text).
    std::string slice(std::size_t pos, std::size_t n) const;

    // The whole text in one string (linear in its size).
    std::string str() const;
    bool equals(std::string_view utf8) const;

    // The text piece by piece, in order; every piece ends between two
    // characters and never between the CR and the LF of a line break.
    template <class F>
    void forEachPiece(F&& f) const {
        for (const Piece& p : pieces_) f(std::string_view(p.text));
    }
    std::size_t pieceCount() const { return pieces_.size(); }

    // Units of a text of its own (a text counted as a whole).
    static std::size_t unitsOf(std::string_view utf8, int lineBreakUnits);

    static constexpr std::size_t kPiece = 64 * 1024;  // a piece's usual size in bytes

private:
    struct Piece {
        std::string text;
        std::size_t units = 0;
        std::size_t breaks = 0;  // CR LF pairs
        // Units of the line part before the first break (the whole piece
        // without one) and after the last; the longest line between two
        // breaks and its line number from the piece's first line.
        std::size_t head = 0, tail = 0, widest = 0, widestAt = 0;
    };
    // Byte offset in piece `index` of the unit position `pos` (relative to
    // that piece); npos when `pos` falls inside a character.
    std::size_t byteAt(const Piece& p, std::size_t pos) const;
    // lineStart, and the piece and the byte in it where the line starts.
    std::size_t lineStartIn(std::size_t line, std::size_t* piece, std::size_t* byte) const;
    void splitLarge(std::size_t index);
    void mend(std::size_t index);  // keeps CR LF pairs inside one piece, drops empty pieces
    std::size_t count(std::string_view s) const { return unitsOf(s, lineBreak_); }
    void measure(Piece& p) const;
    // The piece that holds position `pos` (the last one for the text's end)
    // and the position its text starts at.
    std::size_t pieceAt(std::size_t pos, std::size_t& base) const;

    int lineBreak_;
    std::vector<Piece> pieces_;
    std::size_t bytes_ = 0;
    std::size_t units_ = 0;
    std::size_t breaks_ = 0;
    mutable Longest longest_;
    mutable bool longestKnown_ = false;
};

}  // namespace gt

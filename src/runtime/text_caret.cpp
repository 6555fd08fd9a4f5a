#include "runtime/text_caret.h"

#include "runtime/text_display.h"

namespace gt {

namespace {

bool high(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool low(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool space(char16_t c) { return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000; }

// One character back from index `i` of a shown line (a surrogate pair is one).
std::size_t back(const std::u16string& s, std::size_t i) {
    if (i >= 2 && low(s[i - 1]) && high(s[i - 2])) return i - 2;
    return i - 1;
}
std::size_t forth(const std::u16string& s, std::size_t i) {
    if (i + 1 < s.size() && high(s[i]) && low(s[i + 1])) return i + 2;
    return i + 1;
}

}  // namespace

std::u16string TextCaret::line(std::size_t n, std::size_t* start) const {
    const std::vector<std::string> lines = text_.lineTexts(n, 1, start);
    if (lines.empty()) return {};
    return display::toDisplay(lines.front(), u"\r\n");
}

// A step by a character, and a line's end, read only the characters beside
// the caret, so that they cost the same on a line of any length; a step by
// a word reads its line.
std::size_t TextCaret::left(std::size_t pos, bool word) const {
    if (pos == 0) return 0;
    if (pos > text_.units()) return text_.units();
    const std::size_t start = text_.lineStart(text_.lineOf(pos));
    if (pos == start) return pos - static_cast<std::size_t>(text_.lineBreakUnits());  // the end of the line above
    if (!word) {
        // The two units before the caret: a pair, or a character of its own.
        std::size_t a = pos - std::min<std::size_t>(pos - start, 2);
        std::u16string s = display::toDisplay(text_.slice(a, pos - a), u"\r\n");
        if (s.size() != pos - a) {  // the first of them is the second half of a pair
            a = pos - 1;
            s = display::toDisplay(text_.slice(a, 1), u"\r\n");
        }
        return a + back(s, s.size());
    }
    const std::u16string s = line(text_.lineOf(pos));
    std::size_t i = std::min(pos - start, s.size());
    while (i > 0 && space(s[i - 1])) i = back(s, i);
    while (i > 0 && !space(s[i - 1])) i = back(s, i);
    return start + i;
}

std::size_t TextCaret::right(std::size_t pos, bool word) const {
    if (pos >= text_.units()) return text_.units();
    const std::size_t stop = end(pos);
    if (pos >= stop) return stop + static_cast<std::size_t>(text_.lineBreakUnits());
    if (!word)
        return pos + forth(display::toDisplay(text_.slice(pos, std::min<std::size_t>(stop - pos, 2)), u"\r\n"), 0);
    std::size_t start = 0;
    const std::u16string s = line(text_.lineOf(pos), &start);
    std::size_t i = pos - start;
    while (i < s.size() && !space(s[i])) i = forth(s, i);
    while (i < s.size() && space(s[i])) i = forth(s, i);
    return start + i;
}

std::size_t TextCaret::home(std::size_t pos) const { return text_.lineStart(text_.lineOf(pos)); }

std::size_t TextCaret::end(std::size_t pos) const { return lineEnd(text_.lineOf(pos)); }

std::size_t TextCaret::lineEnd(std::size_t n) const {
    if (n + 1 >= text_.lines()) return text_.units();
    return text_.lineStart(n + 1) - static_cast<std::size_t>(text_.lineBreakUnits());
}

std::size_t TextCaret::vertical(std::size_t pos, long long lines, int x, const LineMeasure& m) const {
    const auto from = static_cast<long long>(text_.lineOf(pos));
    long long to = from + lines;
    const auto last = static_cast<long long>(text_.lines()) - 1;
    if (to < 0) to = 0;
    if (to > last) to = last;
    return at(static_cast<std::size_t>(to), x, m);
}

// Only the part of the line the measure needs is read.
std::size_t TextCaret::at(std::size_t n, int x, const LineMeasure& m) const {
    const std::size_t start = text_.lineStart(n);
    const std::size_t length = lineEnd(n) - start;
    if (x <= 0 || length == 0) return start;
    auto widthTo = [&](std::size_t col) {
        const std::size_t from = std::min(m.measuredFrom(col), col);
        return m.widthFrom(from, display::toDisplay(text_.slice(start + from, col - from), u"\r\n"));
    };
    // Whether a pair of UTF-16 units begins at `col`.
    auto pairAt = [&](std::size_t col) {
        const std::u16string u = display::toDisplay(text_.slice(start + col, 1), u"\r\n");
        return u.empty() || high(u[0]);
    };
    // The last place drawn at or before x, then whichever of it and the
    // next one is nearer.
    std::size_t lo = 0, hi = length;
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (widthTo(mid) <= x) lo = mid;
        else hi = mid - 1;
    }
    // Never between the two halves of a pair.
    if (lo > 0 && lo < length && display::toDisplay(text_.slice(start + lo, 1), u"\r\n").empty()) --lo;
    if (lo < length) {
        const std::size_t next = lo + (lo + 1 < length && pairAt(lo) ? 2 : 1);
        const int a = widthTo(lo);
        const int b = widthTo(next);
        if (b - x < x - a) lo = next;
    }
    return start + lo;
}

int TextCaret::xOf(std::size_t pos, const LineMeasure& m) const {
    const std::size_t n = text_.lineOf(pos);
    const std::size_t start = text_.lineStart(n);
    const std::size_t col = std::min(pos, lineEnd(n)) - start;
    const std::size_t from = std::min(m.measuredFrom(col), col);
    return m.widthFrom(from, display::toDisplay(text_.slice(start + from, col - from), u"\r\n"));
}

TextSelection TextCaret::wordAt(std::size_t pos) const {
    std::size_t start = 0;
    const std::u16string s = line(text_.lineOf(pos), &start);
    std::size_t i = pos - start < s.size() ? pos - start : s.size();
    if (s.empty()) return {pos, pos};
    if (i == s.size()) i = back(s, i);
    const bool sp = space(s[i]);
    std::size_t a = i, b = i;
    while (a > 0 && space(s[a - 1]) == sp) a = back(s, a);
    while (b < s.size() && space(s[b]) == sp) b = forth(s, b);
    return {start + a, start + b};
}

TextChange TextCaret::typed(const TextSelection& sel, std::u16string_view shown) const {
    TextChange c;
    c.pos = sel.lo();
    c.removed = sel.hi() - sel.lo();
    c.inserted = display::fromDisplay(shown);
    return c;
}

TextChange TextCaret::erased(const TextSelection& sel, bool forward) const {
    TextChange c;
    if (!sel.empty()) {
        c.pos = sel.lo();
        c.removed = sel.hi() - sel.lo();
    } else if (forward) {
        c.pos = sel.caret;
        c.removed = right(sel.caret) - sel.caret;
    } else {
        c.pos = left(sel.caret);
        c.removed = sel.caret - c.pos;
    }
    return c;
}

std::size_t movedBy(std::size_t p, const TextChange& c, std::size_t insertedUnits) {
    if (p <= c.pos) return p;
    if (p >= c.pos + c.removed) return p - c.removed + insertedUnits;
    return c.pos;
}

}  // namespace gt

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

std::size_t TextCaret::left(std::size_t pos, bool word) const {
    if (pos == 0) return 0;
    if (pos > text_.units()) return text_.units();
    std::size_t start = 0;
    const std::u16string s = line(text_.lineOf(pos), &start);
    std::size_t i = pos - start;
    if (i == 0) return pos - static_cast<std::size_t>(text_.lineBreakUnits());  // the end of the line above
    if (i > s.size()) i = s.size();
    if (!word) return start + back(s, i);
    while (i > 0 && space(s[i - 1])) i = back(s, i);
    while (i > 0 && !space(s[i - 1])) i = back(s, i);
    return start + i;
}

std::size_t TextCaret::right(std::size_t pos, bool word) const {
    if (pos >= text_.units()) return text_.units();
    std::size_t start = 0;
    const std::u16string s = line(text_.lineOf(pos), &start);
    std::size_t i = pos - start;
    if (i >= s.size()) return start + s.size() + static_cast<std::size_t>(text_.lineBreakUnits());
    if (!word) return start + forth(s, i);
    while (i < s.size() && !space(s[i])) i = forth(s, i);
    while (i < s.size() && space(s[i])) i = forth(s, i);
    return start + i;
}

std::size_t TextCaret::home(std::size_t pos) const {
    return text_.lineStart(text_.lineOf(pos));
}

std::size_t TextCaret::end(std::size_t pos) const {
    std::size_t start = 0;
    const std::u16string s = line(text_.lineOf(pos), &start);
    return start + s.size();
}

std::size_t TextCaret::vertical(std::size_t pos, long long lines, int x, const LineMeasure& m) const {
    const auto from = static_cast<long long>(text_.lineOf(pos));
    long long to = from + lines;
    const auto last = static_cast<long long>(text_.lines()) - 1;
    if (to < 0) to = 0;
    if (to > last) to = last;
    return at(static_cast<std::size_t>(to), x, m);
}

std::size_t TextCaret::at(std::size_t n, int x, const LineMeasure& m) const {
    std::size_t start = 0;
    const std::u16string s = line(n, &start);
    if (x <= 0 || s.empty()) return start;
    // The last place drawn at or before x, then whichever of it and the
    // next one is nearer.
    std::size_t lo = 0, hi = s.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (m.width(std::u16string_view(s).substr(0, mid)) <= x) lo = mid;
        else hi = mid - 1;
    }
    if (lo > 0 && lo < s.size() && low(s[lo]) && high(s[lo - 1])) --lo;
    if (lo < s.size()) {
        const std::size_t next = forth(s, lo);
        const int a = m.width(std::u16string_view(s).substr(0, lo));
        const int b = m.width(std::u16string_view(s).substr(0, next));
        if (b - x < x - a) lo = next;
    }
    return start + lo;
}

int TextCaret::xOf(std::size_t pos, const LineMeasure& m) const {
    std::size_t start = 0;
    const std::u16string s = line(text_.lineOf(pos), &start);
    const std::size_t i = pos - start < s.size() ? pos - start : s.size();
    return m.width(std::u16string_view(s).substr(0, i));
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

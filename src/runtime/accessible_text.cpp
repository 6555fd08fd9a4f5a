#include "runtime/accessible_text.h"

#include <algorithm>

namespace gt::a11y {

namespace {

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Marks drawn over or under the letter before them.
bool isCombining(char16_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x00A0 || c == 0x2028 || c == 0x2029 ||
           c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

bool endsSentence(char16_t c) { return c == u'.' || c == u'!' || c == u'?' || c == 0x2026; }

// Whether an item of `unit` starts at `i`, 0 < i <= text.size().
bool startsAt(std::u16string_view t, std::size_t i, TextUnit unit) {
    const std::size_t n = t.size();
    switch (unit) {
    case TextUnit::Character:
        if (i >= n) return false;
        return !(isLow(t[i]) && isHigh(t[i - 1])) && !isCombining(t[i]);
    case TextUnit::Word: return i < n && isWordChar(t[i]) && !isWordChar(t[i - 1]);
    case TextUnit::Sentence: {
        if (i >= n || isSpace(t[i])) return false;
        if (t[i - 1] == u'\n') return true;
        if (!isSpace(t[i - 1])) return false;
        // Back over the white space: a sentence's end, or the text's start.
        std::size_t j = i - 1;
        while (j > 0 && isSpace(t[j]) && t[j] != u'\n') --j;
        return t[j] == u'\n' || (j == 0 && isSpace(t[0])) || endsSentence(t[j]);
    }
    case TextUnit::Line: return t[i - 1] == u'\n';
    case TextUnit::Whole: return false;
    }
    return false;
}

}  // namespace

bool isWordChar(char16_t c) {
    if (c < 0x80) return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (c < 0x100) return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    if (isHigh(c) || isLow(c) || isCombining(c)) return true;  // a pair or a mark stays with its word
    // Punctuation, symbols, arrows, box drawing and the like of every script.
    if (c >= 0x2000 && c <= 0x2BFF) return false;
    if (c >= 0x2E00 && c <= 0x2E7F) return false;
    if (c >= 0x3000 && c <= 0x303F) return false;
    if (c >= 0xFE10 && c <= 0xFE6F) return false;
    if ((c >= 0xFF00 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || c >= 0xFFF0) return false;
    return true;
}

TextRange unitAt(std::u16string_view t, std::size_t pos, TextUnit unit) {
    const std::size_t n = t.size();
    pos = std::min(pos, n);
    if (unit == TextUnit::Whole) return {0, n};
    if (unit == TextUnit::Character && pos == n) return {n, n};
    std::size_t from = pos;
    while (from > 0 && !startsAt(t, from, unit)) --from;
    std::size_t to = pos + 1;
    while (to < n && !startsAt(t, to, unit)) ++to;
    return {from, std::min(to, n)};
}

namespace {

// The item before and after the one at `pos`, from the item at any offset
// (`at`), for a text of `n` units that ends with a line break or not.
template <class At>
std::optional<TextRange> before(const At& at, std::size_t pos) {
    const TextRange here = at(pos);
    if (here.from == 0) return std::nullopt;
    return at(here.from - 1);
}

template <class At>
std::optional<TextRange> after(const At& at, std::size_t n, bool endsWithBreak, std::size_t pos, TextUnit unit) {
    const TextRange here = at(pos);
    if (here.to == here.from) return std::nullopt;  // the empty item at the end
    if (here.to >= n) {
        // After a final line break comes the empty last line.
        if (unit == TextUnit::Line && endsWithBreak) return TextRange{n, n};
        return std::nullopt;
    }
    return at(here.to);
}

bool endsWithBreak(std::u16string_view t) { return !t.empty() && t.back() == u'\n'; }

bool endsWithBreak(const TextSource& s) { return s.size() > 0 && s.slice(s.size() - 1, s.size()) == u"\n"; }

// The text around `pos`, and where it starts.
std::pair<std::u16string, std::size_t> around(const TextSource& s, std::size_t pos) {
    const std::size_t lo = pos > TextSource::kAround ? pos - TextSource::kAround : 0;
    const std::size_t hi = std::min(s.size(), pos + TextSource::kAround);
    return {s.slice(lo, hi), lo};
}

}  // namespace

std::optional<TextRange> unitBefore(std::u16string_view t, std::size_t pos, TextUnit unit) {
    return before([&](std::size_t p) { return unitAt(t, p, unit); }, pos);
}

std::optional<TextRange> unitAfter(std::u16string_view t, std::size_t pos, TextUnit unit) {
    return after([&](std::size_t p) { return unitAt(t, p, unit); }, t.size(), endsWithBreak(t), pos, unit);
}

TextRange TextSource::lineAt(std::size_t pos) const {
    const auto [text, lo] = around(*this, pos);
    const TextRange r = a11y::unitAt(text, pos - lo, TextUnit::Line);
    return {lo + r.from, lo + r.to};
}

TextRange unitAt(const TextSource& s, std::size_t pos, TextUnit unit) {
    const std::size_t n = s.size();
    pos = std::min(pos, n);
    if (unit == TextUnit::Whole) return {0, n};
    if (unit == TextUnit::Line) return s.lineAt(pos);
    const auto [text, lo] = around(s, pos);
    const TextRange r = unitAt(std::u16string_view(text), pos - lo, unit);
    return {lo + r.from, lo + r.to};
}

std::optional<TextRange> unitBefore(const TextSource& s, std::size_t pos, TextUnit unit) {
    return before([&](std::size_t p) { return unitAt(s, p, unit); }, std::min(pos, s.size()));
}

std::optional<TextRange> unitAfter(const TextSource& s, std::size_t pos, TextUnit unit) {
    return after([&](std::size_t p) { return unitAt(s, p, unit); }, s.size(), endsWithBreak(s), std::min(pos, s.size()),
                 unit);
}

}  // namespace gt::a11y

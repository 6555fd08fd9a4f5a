#include "runtime/text_buffer.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace gt {

namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts `text` into pieces of about `size` bytes, never inside a character
// or between the CR and the LF of a line break.
template <class Piece, class Measure>
void cutInto(std::vector<Piece>& out, std::string_view text, std::size_t size, Measure measure) {
    while (!text.empty()) {
        std::size_t cut = text.size() <= 2 * size ? text.size() : size;
        while (cut < text.size() && (continuation(text[cut]) || (text[cut] == '\n' && text[cut - 1] == '\r'))) ++cut;
        Piece p;
        p.text.assign(text.substr(0, cut));
        measure(p);
        out.push_back(std::move(p));
        text.remove_prefix(cut);
    }
}

// The units and the line breaks of t[from, to), which starts and ends
// between characters and pairs. Eight bytes at a time: continuation bytes
// (10xxxxxx), the lead bytes of a character of two units (1111xxxx) and
// the LF of each CR LF are marked in the top bit of their byte and summed
// a byte each.
struct Run {
    std::size_t units, breaks;
};
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
std::uint64_t bytesEqual(std::uint64_t v, unsigned char c) {  // 0x80 in each byte equal to c
    const std::uint64_t z = v ^ (kOnes * c);
    return ~(((z & kLow7) + kLow7) | z) & kHigh;
}
std::size_t byteSum(std::uint64_t counts) { return static_cast<std::size_t>((counts * kOnes) >> 56); }

Run countRun(std::string_view t, std::size_t from, std::size_t to, int lineBreak) {
    if (from >= to) return {0, 0};
    std::size_t cont = 0, wide = 0, pairs = 0, k = from;
    if constexpr (std::endian::native == std::endian::little) {
        bool crBefore = false;  // a LF at `from` is no pair's: the run starts between pairs
        while (to - k >= 8) {
            // At most 16 words a round, so that no byte's sum passes 128.
            std::uint64_t c = 0, w = 0, p = 0;
            for (int n = 0; n < 16 && to - k >= 8; ++n, k += 8) {
                std::uint64_t v;
                std::memcpy(&v, t.data() + k, 8);
                c += (v & ~(v << 1) & kHigh) >> 7;
                w += (v & (v << 1) & (v << 2) & (v << 3) & kHigh) >> 7;
                const std::uint64_t cr = bytesEqual(v, '\r');
                p += (bytesEqual(v, '\n') & ((cr << 8) | (crBefore ? 0x80 : 0))) >> 7;
                crBefore = (cr >> 63) != 0;
            }
            cont += byteSum(c);
            wide += byteSum(w);
            pairs += byteSum(p);
        }
    }
    for (; k < to; ++k) {
        const auto c = static_cast<unsigned char>(t[k]);
        cont += static_cast<std::size_t>((c & 0xC0) == 0x80);
        wide += static_cast<std::size_t>(c >= 0xF0);  // a surrogate pair
        pairs += static_cast<std::size_t>(c == '\n' && k > from && t[k - 1] == '\r');
    }
    // A CR LF is two characters and `lineBreak` units.
    return {(to - from) - cont + wide - pairs * static_cast<std::size_t>(2 - lineBreak), pairs};
}

// Walks in the text of a piece go block by block, each counted by countRun,
// up to the block that holds what they look for, then character by
// character: a walk through a piece costs little next to the piece's size.
constexpr std::size_t kBlock = 256;

// The end of the block from `from`: never inside a character or a pair.
std::size_t blockEnd(std::string_view t, std::size_t from) {
    std::size_t e = from + kBlock;
    while (e < t.size() && (continuation(t[e]) || (t[e] == '\n' && t[e - 1] == '\r'))) ++e;
    return e;
}

}  // namespace

std::size_t TextBuffer::unitsOf(std::string_view s, int lineBreakUnits) {
    return countRun(s, 0, s.size(), lineBreakUnits).units;
}

void TextBuffer::assign(std::string_view utf8) {
    longestKnown_ = false;
    pieces_.clear();
    cutInto(pieces_, utf8, kPiece, [this](Piece& p) { measure(p); });
    bytes_ = utf8.size();
    units_ = breaks_ = 0;
    for (const Piece& p : pieces_) {
        units_ += p.units;
        breaks_ += p.breaks;
    }
}

void TextBuffer::append(std::string_view utf8) {
    if (utf8.empty()) return;
    longestKnown_ = false;
    if (pieces_.empty() || pieces_.back().text.size() >= kPiece) {
        const std::size_t first = pieces_.size();
        std::vector<Piece> more;
        cutInto(more, utf8, kPiece, [this](Piece& p) { measure(p); });
        for (Piece& p : more) {
            units_ += p.units;
            breaks_ += p.breaks;
            pieces_.push_back(std::move(p));
        }
        bytes_ += utf8.size();
        if (first > 0) mend(first - 1);
        return;
    }
    Piece& last = pieces_.back();
    units_ -= last.units;
    breaks_ -= last.breaks;
    last.text.append(utf8);
    measure(last);
    units_ += last.units;
    breaks_ += last.breaks;
    bytes_ += utf8.size();
    splitLarge(pieces_.size() - 1);
}

std::size_t TextBuffer::byteAt(const Piece& p, std::size_t pos) const {
    const std::string& t = p.text;
    std::size_t i = 0, at = 0;
    while (t.size() - i > kBlock) {
        const std::size_t e = blockEnd(t, i);
        const std::size_t u = countRun(t, i, e, lineBreak_).units;
        if (at + u > pos) break;
        at += u;
        i = e;
    }
    for (;;) {
        if (at == pos) return i;
        if (at > pos || i >= t.size()) return std::string::npos;
        const auto c = static_cast<unsigned char>(t[i]);
        std::size_t u = c >= 0xF0 ? 2 : 1;
        if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
            i += 2;
            u = static_cast<std::size_t>(lineBreak_);
        } else {
            ++i;
            while (i < t.size() && continuation(t[i])) ++i;
        }
        at += u;
    }
}

bool TextBuffer::replace(std::size_t pos, std::size_t removed, std::string_view inserted) {
    if (pos > units_ || removed > units_ - pos) return false;
    if (pieces_.empty()) {
        append(inserted);
        return true;
    }
    // The piece where the change starts, and the one where it ends.
    std::size_t first = 0, firstBase = 0;
    while (first + 1 < pieces_.size() && pos > firstBase + pieces_[first].units) {
        firstBase += pieces_[first].units;
        ++first;
    }
    const std::size_t end = pos + removed;
    std::size_t last = first, lastBase = firstBase;
    while (last + 1 < pieces_.size() && end > lastBase + pieces_[last].units) {
        lastBase += pieces_[last].units;
        ++last;
    }
    const std::size_t a = byteAt(pieces_[first], pos - firstBase);
    const std::size_t b = last == first && end == pos ? a : byteAt(pieces_[last], end - lastBase);
    if (a == std::string::npos || b == std::string::npos) return false;
    longestKnown_ = false;

    std::string text;
    text.reserve(a + inserted.size() + (pieces_[last].text.size() - b));
    text.append(pieces_[first].text, 0, a);
    text.append(inserted);
    text.append(pieces_[last].text, b, std::string::npos);
    for (std::size_t i = first; i <= last; ++i) {
        bytes_ -= pieces_[i].text.size();
        units_ -= pieces_[i].units;
        breaks_ -= pieces_[i].breaks;
    }
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                  pieces_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    Piece& p = pieces_[first];
    p.text = std::move(text);
    measure(p);
    bytes_ += p.text.size();
    units_ += p.units;
    breaks_ += p.breaks;
    splitLarge(first);
    return true;
}

void TextBuffer::splitLarge(std::size_t index) {
    std::size_t lastIndex = index;
    if (pieces_[index].text.size() > 2 * kPiece) {
        std::vector<Piece> parts;
        cutInto(parts, pieces_[index].text, kPiece, [this](Piece& p) { measure(p); });
        lastIndex = index + parts.size() - 1;
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(index));
        pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(index), std::make_move_iterator(parts.begin()),
                       std::make_move_iterator(parts.end()));
    }
    // The edit may have joined a CR at one piece's end to an LF at the next
    // one's start; that pair has to live in one piece to count as a break.
    mend(lastIndex);
    if (index > 0) mend(index - 1);
}

void TextBuffer::mend(std::size_t index) {
    // Empty pieces go; a CR LF split over two pieces is put together.
    if (index < pieces_.size() && pieces_[index].text.empty()) {
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(index));
        if (index == 0) return;
        --index;
    }
    while (index + 1 < pieces_.size() && pieces_[index + 1].text.empty())
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    if (index + 1 >= pieces_.size()) return;
    Piece& a = pieces_[index];
    Piece& b = pieces_[index + 1];
    if (a.text.empty() || a.text.back() != '\r' || b.text.front() != '\n') return;
    units_ -= a.units + b.units;
    breaks_ -= a.breaks + b.breaks;
    a.text.push_back('\n');
    b.text.erase(0, 1);
    measure(a);
    measure(b);
    units_ += a.units + b.units;
    breaks_ += a.breaks + b.breaks;
    if (b.text.empty()) pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

// One pass over the piece: its units, its line breaks, and the lengths of
// its lines, so that the longest line of the whole text is found from the
// pieces alone. An edit measures its piece again, so this runs at every key:
// the text between two CRs is counted in one loop without branches.
void TextBuffer::measure(Piece& p) const {
    const char* t = p.text.data();
    const std::size_t n = p.text.size();
    std::size_t units = 0, breaks = 0, run = 0;
    p.head = p.widest = p.widestAt = 0;
    for (std::size_t i = 0; i < n;) {
        const void* found = std::memchr(t + i, '\r', n - i);
        const std::size_t cr = found ? static_cast<std::size_t>(static_cast<const char*>(found) - t) : n;
        std::size_t u = 0;
        for (std::size_t k = i; k < cr; ++k) {
            const auto c = static_cast<unsigned char>(t[k]);
            u += static_cast<std::size_t>((c & 0xC0) != 0x80) + static_cast<std::size_t>(c >= 0xF0);  // a pair
        }
        units += u;
        run += u;
        if (cr == n) break;
        if (cr + 1 < n && t[cr + 1] == '\n') {
            units += static_cast<std::size_t>(lineBreak_);
            if (breaks == 0) {
                p.head = run;
            } else if (run > p.widest) {
                p.widest = run;
                p.widestAt = breaks;
            }
            ++breaks;
            run = 0;
            i = cr + 2;
        } else {
            ++units;  // a lone CR is a character of the line
            ++run;
            i = cr + 1;
        }
    }
    if (breaks == 0) p.head = run;
    p.tail = run;
    p.units = units;
    p.breaks = breaks;
}

TextBuffer::Longest TextBuffer::longestLine() const {
    if (longestKnown_) return longest_;
    Longest best;
    std::size_t line = 0, run = 0;
    for (const Piece& p : pieces_) {
        run += p.head;
        if (p.breaks == 0) continue;
        if (run > best.units) best = {line, run};
        if (p.widest > best.units) best = {line + p.widestAt, p.widest};
        line += p.breaks;
        run = p.tail;
    }
    if (run > best.units) best = {line, run};
    longest_ = best;
    longestKnown_ = true;
    return best;
}

std::size_t TextBuffer::pieceAt(std::size_t pos, std::size_t& base) const {
    base = 0;
    std::size_t i = 0;
    while (i + 1 < pieces_.size() && pos >= base + pieces_[i].units) base += pieces_[i++].units;
    return i;
}

namespace {

// One character of `t` at byte `i`: its bytes, its units, and whether it is
// a line break.
struct Step {
    std::size_t bytes;
    std::size_t units;
    bool lineBreak;
};
Step stepAt(std::string_view t, std::size_t i, int lineBreak) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') return {2, static_cast<std::size_t>(lineBreak), true};
    std::size_t n = 1;
    while (i + n < t.size() && continuation(t[i + n])) ++n;
    return {n, c >= 0xF0 ? std::size_t{2} : std::size_t{1}, false};
}

}  // namespace

std::size_t TextBuffer::lineStart(std::size_t line) const { return lineStartIn(line, nullptr, nullptr); }

std::size_t TextBuffer::lineStartIn(std::size_t line, std::size_t* piece, std::size_t* byte) const {
    if (piece) *piece = *byte = 0;
    if (line == 0) return 0;
    if (line > breaks_) return units_;
    std::size_t before = 0, base = 0;
    for (std::size_t index = 0; index < pieces_.size(); ++index) {
        const Piece& p = pieces_[index];
        if (before + p.breaks >= line) {
            std::size_t want = line - before, at = base, i = 0;
            while (p.text.size() - i > kBlock) {
                const std::size_t e = blockEnd(p.text, i);
                const Run r = countRun(p.text, i, e, lineBreak_);
                if (r.breaks >= want) break;
                want -= r.breaks;
                at += r.units;
                i = e;
            }
            while (i < p.text.size()) {
                const Step s = stepAt(p.text, i, lineBreak_);
                i += s.bytes;
                at += s.units;
                if (s.lineBreak && --want == 0) {
                    if (piece) *piece = index, *byte = i;
                    return at;
                }
            }
        }
        before += p.breaks;
        base += p.units;
    }
    return units_;
}

std::size_t TextBuffer::lineOf(std::size_t pos) const {
    if (pos >= units_) return breaks_;
    std::size_t line = 0, base = 0, i = 0;
    for (; i + 1 < pieces_.size() && pos >= base + pieces_[i].units; ++i) {
        base += pieces_[i].units;
        line += pieces_[i].breaks;
    }
    const std::string& t = pieces_[i].text;
    std::size_t at = base, b = 0;
    while (t.size() - b > kBlock) {
        const std::size_t e = blockEnd(t, b);
        const Run r = countRun(t, b, e, lineBreak_);
        if (at + r.units > pos) break;
        at += r.units;
        line += r.breaks;
        b = e;
    }
    while (b < t.size()) {
        const Step s = stepAt(t, b, lineBreak_);
        if (at + s.units > pos) break;
        b += s.bytes;
        at += s.units;
        if (s.lineBreak) ++line;
    }
    return line;
}

std::vector<std::string> TextBuffer::lineTexts(std::size_t first, std::size_t count, std::size_t* firstStart) const {
    std::vector<std::string> out;
    std::size_t i = 0, b = 0;
    const std::size_t start = lineStartIn(first, &i, &b);
    if (firstStart) *firstStart = start;
    if (count == 0 || first > breaks_) return out;
    out.emplace_back();
    if (pieces_.empty()) return out;
    for (; i < pieces_.size(); ++i, b = 0) {
        const std::string& t = pieces_[i].text;
        while (b < t.size()) {
            const std::size_t cr = t.find("\r\n", b);
            const std::size_t end = cr == std::string::npos ? t.size() : cr;
            out.back().append(t, b, end - b);
            b = end;
            if (cr == std::string::npos) break;
            b += 2;
            if (out.size() == count) return out;
            out.emplace_back();
        }
    }
    return out;
}

std::string TextBuffer::slice(std::size_t pos, std::size_t n) const {
    std::string out;
    if (pos >= units_ || n == 0) return out;
    std::size_t base = 0;
    std::size_t i = pieceAt(pos, base);
    std::size_t b = byteAt(pieces_[i], pos - base);
    if (b == std::string::npos) return out;
    std::size_t taken = 0;
    for (; i < pieces_.size() && taken < n; ++i, b = 0) {
        const std::string& t = pieces_[i].text;
        const std::size_t from = b;
        while (b < t.size() && taken < n) {
            const Step s = stepAt(t, b, lineBreak_);
            b += s.bytes;
            taken += s.units;
        }
        out.append(t, from, b - from);
    }
    return out;
}

std::string TextBuffer::str() const {
    std::string out;
    out.reserve(bytes_);
    for (const Piece& p : pieces_) out += p.text;
    return out;
}

bool TextBuffer::equals(std::string_view utf8) const {
    if (utf8.size() != bytes_) return false;
    std::size_t at = 0;
    for (const Piece& p : pieces_) {
        if (utf8.compare(at, p.text.size(), p.text) != 0) return false;
        at += p.text.size();
    }
    return true;
}

}  // namespace gt

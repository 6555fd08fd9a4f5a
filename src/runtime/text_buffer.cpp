#include "runtime/text_buffer.h"

namespace gt {

namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts `text` into pieces of about `size` bytes, never inside a character
// or between the CR and the LF of a line break.
template <class Piece, class Count>
void cutInto(std::vector<Piece>& out, std::string_view text, std::size_t size, Count count) {
    while (!text.empty()) {
        std::size_t cut = text.size() <= 2 * size ? text.size() : size;
        while (cut < text.size() && (continuation(text[cut]) || (text[cut] == '\n' && text[cut - 1] == '\r')))
            ++cut;
        Piece p;
        p.text.assign(text.substr(0, cut));
        p.units = count(p.text);
        out.push_back(std::move(p));
        text.remove_prefix(cut);
    }
}

}  // namespace

std::size_t TextBuffer::unitsOf(std::string_view s, int lineBreakUnits) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) continue;
        if (c >= 0xF0) n += 2;  // a surrogate pair
        else if (c == '\n' && i > 0 && s[i - 1] == '\r') n += static_cast<std::size_t>(lineBreakUnits - 1);
        else n += 1;
    }
    return n;
}

void TextBuffer::assign(std::string_view utf8) {
    pieces_.clear();
    cutInto(pieces_, utf8, kPiece, [this](std::string_view s) { return count(s); });
    bytes_ = utf8.size();
    units_ = 0;
    for (const Piece& p : pieces_) units_ += p.units;
}

void TextBuffer::append(std::string_view utf8) {
    if (utf8.empty()) return;
    if (pieces_.empty() || pieces_.back().text.size() >= kPiece) {
        const std::size_t first = pieces_.size();
        std::vector<Piece> more;
        cutInto(more, utf8, kPiece, [this](std::string_view s) { return count(s); });
        for (Piece& p : more) {
            units_ += p.units;
            pieces_.push_back(std::move(p));
        }
        bytes_ += utf8.size();
        if (first > 0) mend(first - 1);
        return;
    }
    Piece& last = pieces_.back();
    units_ -= last.units;
    last.text.append(utf8);
    last.units = count(last.text);
    units_ += last.units;
    bytes_ += utf8.size();
    splitLarge(pieces_.size() - 1);
}

std::size_t TextBuffer::byteAt(const Piece& p, std::size_t pos) const {
    const std::string& t = p.text;
    std::size_t i = 0, at = 0;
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
    const std::size_t b = byteAt(pieces_[last], end - lastBase);
    if (a == std::string::npos || b == std::string::npos) return false;

    std::string text;
    text.reserve(a + inserted.size() + (pieces_[last].text.size() - b));
    text.append(pieces_[first].text, 0, a);
    text.append(inserted);
    text.append(pieces_[last].text, b, std::string::npos);
    for (std::size_t i = first; i <= last; ++i) {
        bytes_ -= pieces_[i].text.size();
        units_ -= pieces_[i].units;
    }
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                  pieces_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    Piece& p = pieces_[first];
    p.text = std::move(text);
    p.units = count(p.text);
    bytes_ += p.text.size();
    units_ += p.units;
    splitLarge(first);
    return true;
}

void TextBuffer::splitLarge(std::size_t index) {
    std::size_t lastIndex = index;
    if (pieces_[index].text.size() > 2 * kPiece) {
        std::vector<Piece> parts;
        cutInto(parts, pieces_[index].text, kPiece, [this](std::string_view s) { return count(s); });
        lastIndex = index + parts.size() - 1;
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(index));
        pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(index),
                       std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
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
    a.text.push_back('\n');
    b.text.erase(0, 1);
    a.units = count(a.text);
    b.units = count(b.text);
    units_ += a.units + b.units;
    if (b.text.empty()) pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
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

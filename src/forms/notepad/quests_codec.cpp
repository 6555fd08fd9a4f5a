#include "forms/notepad/quests_codec.h"

#include <algorithm>
#include <cstring>

#include "base/cp1252.h"
#include "base/utf8.h"

namespace gt::quests {

namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";
constexpr std::string_view kMarkLe = "\xFF\xFE";
constexpr std::string_view kMarkBe = "\xFE\xFF";

bool isUtf16(Encoding e) { return e == Encoding::Utf16Le || e == Encoding::Utf16Be; }

// UTF-16 units from `bytes` (an even number of them) as UTF-8 appended to
// `out`; a half of a pair without its other half is U+FFFD.
void appendUtf16(std::string_view bytes, bool bigEndian, std::string& out) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? (char32_t{b[2 * i]} << 8) | b[2 * i + 1] : (char32_t{b[2 * i + 1]} << 8) | b[2 * i];
    };
    out.reserve(out.size() + n + n / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t u = unit(i);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            utf8::append(out, 0xFFFD);
        } else {
            utf8::append(out, u);
        }
    }
}

// Well-formed UTF-8 as UTF-16 with its mark.
std::string toUtf16(std::string_view utf8, bool bigEndian) {
    std::string out(bigEndian ? kMarkBe : kMarkLe);
    out.reserve(out.size() + 2 * utf8.size());
    auto put = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        if (bigEndian) out.push_back(hi), out.push_back(lo);
        else out.push_back(lo), out.push_back(hi);
    };
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = s[i];
        std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (len > 1) c &= (0x7Fu >> len);
        for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k) c = (c << 6) | (s[i + k] & 0x3F);
        i += len;
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

LineEnd otherOf(LineEnd main) { return main == LineEnd::CrLf ? LineEnd::Cr : LineEnd::CrLf; }

std::string_view bytesOf(LineEnd e) {
    return e == LineEnd::CrLf ? std::string_view("\r\n") : e == LineEnd::Lf ? "\n" : "\r";
}

std::size_t firstNonAscii(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    while (i < n && s[i] < 0x80) ++i;
    return i;
}

bool has(std::string_view bytes, char c) { return std::memchr(bytes.data(), c, bytes.size()) != nullptr; }

// Whether the first bytes of a file, read so far, may be the start of a mark
// that the next part completes.
bool mayStartAMark(std::string_view bytes) {
    return bytes.size() < kMark.size() && (kMark.substr(0, bytes.size()) == bytes ||
                                           (bytes.size() == 1 && (bytes[0] == '\xFF' || bytes[0] == '\xFE')));
}

// `pieces` calls its argument with each part of the text in order; no part
// ends between the CR and the LF of a line break.
template <class Pieces>
Encoded encodeParts(Pieces&& pieces, std::size_t size, const FileFormat& f, const AnsiCodePage& cp) {
    Encoded e;
    e.bytes.reserve(size + kMark.size() + 2);
    if (f.encoding == Encoding::Utf8WithMark) e.bytes = kMark;
    auto note = [&e](char32_t c) {
        if (std::find(e.unencodable.begin(), e.unencodable.end(), c) == e.unencodable.end()) e.unencodable.push_back(c);
    };
    // Lines only ever go forward, and so does the run that may hold them.
    std::size_t line = 0;
    std::size_t run = 0;
    auto breakOf = [&](std::size_t l) {
        const auto& r = f.others;
        while (run < r.size() && r[run].first + r[run].count <= l) ++run;
        return run < r.size() && r[run].first <= l ? otherOf(f.lineEnd) : f.lineEnd;
    };
    const bool asInText = f.lineEnd == LineEnd::CrLf && f.others.empty();
    std::string converted;
    std::vector<char32_t> bad;
    pieces([&](std::string_view piece) {
        std::string_view bytes = piece;
        if (f.encoding == Encoding::Ansi) {
            bad.clear();
            converted = cp.fromUtf8(piece, bad);
            for (char32_t c : bad) note(c);
            bytes = converted;
        } else if (utf8::validPrefix(piece) != piece.size()) {
            note(0xFFFD);
        }
        if (!e.ok()) return;
        if (asInText) {
            e.bytes += bytes;
            return;
        }
        // CR and LF are single bytes in every ANSI code page, never part of
        // another character.
        std::size_t i = 0;
        for (std::size_t p; (p = bytes.find("\r\n", i)) != std::string_view::npos; i = p + 2) {
            e.bytes.append(bytes.data() + i, p - i);
            e.bytes += bytesOf(breakOf(line++));
        }
        e.bytes.append(bytes.data() + i, bytes.size() - i);
    });
    if (!e.ok()) {
        e.bytes.clear();
        e.bytes.shrink_to_fit();
        return e;
    }
    if (f.finalBreak == FinalBreak::Yes || (f.finalBreak == FinalBreak::IfText && size > 0))
        e.bytes += bytesOf(breakOf(line));
    if (isUtf16(f.encoding)) e.bytes = toUtf16(e.bytes, f.encoding == Encoding::Utf16Be);
    return e;
}

}  // namespace

LineEnd FileFormat::endOf(std::size_t line) const {
    auto it =
        std::partition_point(others.begin(), others.end(), [line](const Run& r) { return r.first + r.count <= line; });
    return it != others.end() && it->first <= line ? otherOf(lineEnd) : lineEnd;
}

void FileFormat::edited(std::size_t first, std::size_t last, std::ptrdiff_t added) {
    auto it = std::partition_point(others.begin(), others.end(),
                                   [first](const Run& r) { return r.first + r.count <= first; });
    if (added == 0 && (it == others.end() || it->first >= last)) return;  // typing inside a line
    const std::vector<Run> after(it, others.end());
    others.erase(it, others.end());
    auto keep = [this](std::size_t from, std::size_t count) {
        if (count == 0) return;
        if (!others.empty() && others.back().first + others.back().count == from) others.back().count += count;
        else others.push_back({from, count});
    };
    for (const Run& r : after) {
        const std::size_t end = r.first + r.count;
        if (r.first < first) keep(r.first, std::min(end, first) - r.first);
        if (end > last) {
            const std::size_t from = std::max(r.first, last);
            keep(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(from) + added), end - from);
        }
    }
}

bool FileFormat::operator==(const FileFormat& o) const {
    if (encoding != o.encoding || lineEnd != o.lineEnd || finalBreak != o.finalBreak ||
        others.size() != o.others.size())
        return false;
    for (std::size_t i = 0; i < others.size(); ++i)
        if (others[i].first != o.others[i].first || others[i].count != o.others[i].count) return false;
    return true;
}

Utf8Check checkUtf8(std::string_view part, bool last) {
    const std::size_t from = firstNonAscii(part);
    if (from == part.size()) return {Utf8Check::NoSign, part.size()};
    bool cut = false;
    const std::size_t valid = from + utf8::validPrefix(part.substr(from), &cut);
    if (valid == part.size() || (cut && !last)) return {Utf8Check::Utf8, valid};
    return {Utf8Check::NotUtf8, 0};
}

std::optional<LineRule> lineRuleAfter(LineRule before, std::string_view part) {
    switch (before) {
    case LineRule::Undecided:
        return has(part, '\r') ? LineRule::CrRules : has(part, '\n') ? LineRule::Lf : LineRule::Undecided;
    case LineRule::Lf:
        if (has(part, '\r')) return std::nullopt;
        return LineRule::Lf;
    case LineRule::CrRules: break;
    }
    return LineRule::CrRules;
}

Encoded encode(std::string_view text, const FileFormat& format, const AnsiCodePage& cp) {
    return encodeParts([text](auto&& f) { f(text); }, text.size(), format, cp);
}

Encoded encode(const TextBuffer& text, const FileFormat& format, const AnsiCodePage& cp) {
    return encodeParts([&text](auto&& f) { text.forEachPiece(f); }, text.bytes(), format, cp);
}

// Each part goes through the same steps: the bytes a part's end cut off
// before it, the mark at the file's start, UTF-16 turned into UTF-8, the two
// decisions (taken from this whole part before any of it is shown, so that
// only a later part can contradict them), and the text.
bool Decoder::feed(std::string_view in, bool last, std::string& out) {
    std::string joined;
    std::string_view bytes = afterHeld(in, joined);
    const std::string_view withMark = bytes;
    bool utf8Mark = false;
    if (!started_) {
        if (!last && mayStartAMark(bytes)) {
            held_.assign(bytes);
            return true;
        }
        utf8Mark = startFile(bytes);
    }
    if (utf16()) bytes = fromUtf16(bytes, last);
    const std::optional<std::size_t> whole = decideEncoding(bytes, withMark, utf8Mark, last);
    const bool linesHold = decideLineRule(bytes);
    if (!whole || !linesHold) return false;
    if (!utf16()) held_.assign(bytes.substr(*whole));
    emit(bytes.substr(0, *whole), out);
    if (last) finish();
    return true;
}

// The bytes held back from the last part, then `in`.
std::string_view Decoder::afterHeld(std::string_view in, std::string& joined) {
    if (held_.empty()) return in;
    joined = std::move(held_);
    held_.clear();
    joined.append(in);
    return joined;
}

// The first bytes of the file: a mark decides the encoding and is taken off;
// what an earlier reading ruled out holds from the start. Whether the mark
// taken off was UTF-8's.
bool Decoder::startFile(std::string_view& bytes) {
    started_ = true;
    bool utf8Mark = false;
    if (bytes.substr(0, 2) == kMarkLe || bytes.substr(0, 2) == kMarkBe) {
        enc_ = bytes[0] == '\xFF' ? Enc::Utf16Le : Enc::Utf16Be;
        bytes.remove_prefix(2);
    } else if (known_.ansi) {
        enc_ = Enc::Ansi;
    } else if (bytes.substr(0, kMark.size()) == kMark) {
        enc_ = Enc::Utf8WithMark;
        bytes.remove_prefix(kMark.size());
        utf8Mark = true;
    }
    if (known_.crRules) lines_ = LineRule::CrRules;
    return utf8Mark;
}

// A UTF-16 part as the UTF-8 it stands for: whole units only, and never half
// a pair, until the last part; the rest waits for the next part.
std::string_view Decoder::fromUtf16(std::string_view bytes, bool last) {
    std::size_t n = bytes.size() & ~std::size_t{1};
    if (!last && n >= 2) {
        const auto hi = static_cast<unsigned char>(bytes[enc_ == Enc::Utf16Le ? n - 1 : n - 2]);
        if (hi >= 0xD8 && hi <= 0xDB) n -= 2;
    }
    if (last && n < bytes.size()) damaged_ = true;
    held_.assign(last ? std::string_view() : bytes.substr(n));
    wide_.clear();
    appendUtf16(bytes.substr(0, n), enc_ == Enc::Utf16Be, wide_);
    return wide_;
}

// The encoding, as far as this part tells: where the part's whole characters
// end, or nothing when the part contradicts the UTF-8 already shown.
std::optional<std::size_t> Decoder::decideEncoding(std::string_view& bytes, std::string_view withMark, bool utf8Mark,
                                                   bool last) {
    if (utf16()) return bytes.size();
    if (enc_ != Enc::Ansi) {
        const Utf8Check check = checkUtf8(bytes, last);
        if (check.verdict == Utf8Check::NoSign) return bytes.size();
        if (check.verdict == Utf8Check::Utf8) {
            if (enc_ == Enc::Undecided) enc_ = Enc::Utf8;
            return check.whole;
        }
        if (enc_ != Enc::Undecided && !utf8Mark) {
            known_.ansi = true;
            return std::nullopt;
        }
        // Not UTF-8 after all, and nothing shown yet: a mark is then three
        // characters of the code page like any others.
        enc_ = Enc::Ansi;
        bytes = withMark;
    }
    return last ? bytes.size() : cp_.wholeCharacters(bytes);
}

// The line rule, as far as this part tells; false when the part contradicts
// the lines already shown.
bool Decoder::decideLineRule(std::string_view bytes) {
    const std::optional<LineRule> rule = lineRuleAfter(lines_, bytes);
    if (!rule) {
        known_.crRules = true;
        return false;
    }
    lines_ = *rule;
    return true;
}

// The part's text appended to `out`, every line break as CR LF; an ANSI
// part goes through the code page once its lines are found.
void Decoder::emit(std::string_view bytes, std::string& out) {
    if (!bytes.empty()) any_ = true;
    const bool ansi = enc_ == Enc::Ansi;
    std::string& target = ansi ? ansi_ : out;
    if (ansi) ansi_.clear();
    target.reserve(target.size() + bytes.size() + bytes.size() / 16 + 4);
    if (lines_ == LineRule::Lf) emitLf(bytes, target);
    else emitCrRules(bytes, target);
    if (ansi) cp_.appendUtf8(ansi_, out);
}

// Everything up to the next CR goes as it is (a lone LF included); a CR
// ends a line once the next byte shows whether it had its LF. A line's
// break is given only when something follows it.
void Decoder::emitCrRules(std::string_view bytes, std::string& out) {
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    if (pendingCr_ && n > 0) {
        pendingCr_ = false;
        if (bytes[0] == '\n') {
            noteBreak(LineEnd::CrLf);
            i = 1;
        } else {
            noteBreak(LineEnd::Cr);
        }
    }
    while (i < n) {
        const void* cr = std::memchr(bytes.data() + i, '\r', n - i);
        const std::size_t stop = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes.data()) : n;
        if (breakHeld_) {  // something follows it: a line's text or another break
            out.append("\r\n");
            breakHeld_ = false;
        }
        out.append(bytes.data() + i, stop - i);
        if (stop == n) break;
        if (stop + 1 == n) {
            pendingCr_ = true;
            break;
        }
        if (bytes[stop + 1] == '\n') {
            noteBreak(LineEnd::CrLf);
            i = stop + 2;
        } else {
            noteBreak(LineEnd::Cr);
            i = stop + 1;
        }
    }
}

void Decoder::emitLf(std::string_view bytes, std::string& out) {
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const void* lf = std::memchr(bytes.data() + i, '\n', n - i);
        const std::size_t stop = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) : n;
        if (breakHeld_) {
            out.append("\r\n");
            breakHeld_ = false;
        }
        out.append(bytes.data() + i, stop - i);
        if (stop == n) break;
        noteBreak(LineEnd::Lf);
        i = stop + 1;
    }
}

void Decoder::noteBreak(LineEnd end) {
    breakHeld_ = true;
    if (lines_ == LineRule::CrRules) {
        if (!mainSet_) {
            format_.lineEnd = end;
            mainSet_ = true;
        } else if (end != format_.lineEnd) {
            auto& r = format_.others;
            if (!r.empty() && r.back().first + r.back().count == line_) ++r.back().count;
            else r.push_back({line_, 1});
        }
    }
    ++line_;
}

FileFormat Decoder::format() const {
    if (finished_) return format_;
    FileFormat f = format_;
    f.encoding = enc_ == Enc::Utf8           ? Encoding::Utf8
                 : enc_ == Enc::Utf8WithMark ? Encoding::Utf8WithMark
                 : enc_ == Enc::Utf16Le      ? Encoding::Utf16Le
                 : enc_ == Enc::Utf16Be      ? Encoding::Utf16Be
                                             : Encoding::Ansi;
    if (lines_ == LineRule::Lf) f.lineEnd = LineEnd::Lf;
    f.finalBreak = FinalBreak::No;
    return f;
}

// The last part is in: a CR that ended it ended a line, and the format is
// whole.
void Decoder::finish() {
    if (pendingCr_) {
        pendingCr_ = false;
        noteBreak(LineEnd::Cr);
    }
    format_ = format();
    format_.finalBreak = breakHeld_ ? FinalBreak::Yes : any_ ? FinalBreak::No : FinalBreak::IfText;
    breakHeld_ = false;
    finished_ = true;
    // The more common of CR LF and CR is the main one, which new lines get.
    auto& r = format_.others;
    std::size_t other = 0;
    for (const auto& run : r) other += run.count;
    if (other * 2 <= line_) return;
    std::vector<FileFormat::Run> rest;
    std::size_t at = 0;
    for (const auto& run : r) {
        if (run.first > at) rest.push_back({at, run.first - at});
        at = run.first + run.count;
    }
    if (line_ > at) rest.push_back({at, line_ - at});
    r = std::move(rest);
    format_.lineEnd = otherOf(format_.lineEnd);
}

void Decoder::edited(std::size_t first, std::size_t last, std::ptrdiff_t added) {
    format_.edited(first, last, added);
    line_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line_) + added);
}

std::string decode(std::string_view bytes, const AnsiCodePage& cp, FileFormat* format) {
    Decoder d(cp);
    std::string text;
    // A whole file is decided on all its bytes at once, so nothing contradicts.
    d.feed(bytes, true, text);
    if (format) *format = d.format();
    return text;
}

}  // namespace gt::quests

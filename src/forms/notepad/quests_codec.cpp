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

// `pieces` calls its argument with each part of the text in order; no part
// ends between the CR and the LF of a line break.
template <class Pieces>
Encoded encodeParts(Pieces&& pieces, std::size_t size, const FileFormat& f, const AnsiCodePage& cp) {
    Encoded e;
    e.bytes.reserve(size + kMark.size() + 2);
    if (f.encoding == Encoding::Utf8WithMark) e.bytes = kMark;
    auto note = [&e](char32_t c) {
        if (std::find(e.unencodable.begin(), e.unencodable.end(), c) == e.unencodable.end())
            e.unencodable.push_back(c);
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
    auto it = std::partition_point(others.begin(), others.end(),
                                   [line](const Run& r) { return r.first + r.count <= line; });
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
        if (!others.empty() && others.back().first + others.back().count == from)
            others.back().count += count;
        else
            others.push_back({from, count});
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

Encoded encode(std::string_view text, const FileFormat& format, const AnsiCodePage& cp) {
    return encodeParts([text](auto&& f) { f(text); }, text.size(), format, cp);
}

Encoded encode(const TextBuffer& text, const FileFormat& format, const AnsiCodePage& cp) {
    return encodeParts([&text](auto&& f) { text.forEachPiece(f); }, text.bytes(), format, cp);
}

bool Decoder::feed(std::string_view in, bool last, std::string& out) {
    std::string joined;
    std::string_view bytes = in;
    if (!held_.empty()) {
        joined = std::move(held_);
        held_.clear();
        joined.append(in);
        bytes = joined;
    }
    const std::string_view withMark = bytes;
    bool markNow = false;
    if (!started_) {
        if (!last && bytes.size() < kMark.size() &&
            (kMark.substr(0, bytes.size()) == bytes || (bytes.size() == 1 && (bytes[0] == '\xFF' || bytes[0] == '\xFE')))) {
            held_.assign(bytes);
            return true;
        }
        started_ = true;
        if (bytes.substr(0, 2) == kMarkLe || bytes.substr(0, 2) == kMarkBe) {
            enc_ = bytes[0] == '\xFF' ? Enc::Utf16Le : Enc::Utf16Be;
            bytes.remove_prefix(2);
        } else if (known_.ansi) {
            enc_ = Enc::Ansi;
        } else if (bytes.substr(0, kMark.size()) == kMark) {
            enc_ = Enc::Utf8WithMark;
            bytes.remove_prefix(kMark.size());
            markNow = true;
        }
        if (known_.crRules) lines_ = Lines::CrRules;
    }

    if (utf16()) {
        // Whole units only, and never half a pair, until the last part; the
        // part is then read as the UTF-8 it stands for.
        std::size_t n = bytes.size() & ~std::size_t{1};
        if (!last && n >= 2) {
            const auto hi = static_cast<unsigned char>(bytes[enc_ == Enc::Utf16Le ? n - 1 : n - 2]);
            if (hi >= 0xD8 && hi <= 0xDB) n -= 2;
        }
        if (last && n < bytes.size()) damaged_ = true;
        held_.assign(last ? std::string_view() : bytes.substr(n));
        wide_.clear();
        appendUtf16(bytes.substr(0, n), enc_ == Enc::Utf16Be, wide_);
        bytes = wide_;
    }

    // Decide what can be decided from this whole part before any of it is
    // shown, so that only a later part can contradict it.
    bool contradicted = false;
    std::size_t whole = bytes.size();
    if (enc_ != Enc::Ansi && !utf16()) {
        const std::size_t from = enc_ == Enc::Undecided ? firstNonAscii(bytes) : 0;
        if (from < bytes.size()) {
            bool cut = false;
            const std::size_t valid = from + utf8::validPrefix(bytes.substr(from), &cut);
            if (valid == bytes.size() || (cut && !last)) {
                whole = valid;
                if (enc_ == Enc::Undecided) enc_ = Enc::Utf8;
            } else if (enc_ == Enc::Undecided || markNow) {
                // Not UTF-8 after all, and nothing shown yet: a mark is
                // then three characters of the code page like any others.
                enc_ = Enc::Ansi;
                bytes = withMark;
            } else {
                known_.ansi = contradicted = true;
            }
        }
    }
    if (enc_ == Enc::Ansi) whole = last ? bytes.size() : cp_.wholeCharacters(bytes);
    if (lines_ == Lines::Undecided) {
        if (has(bytes, '\r')) lines_ = Lines::CrRules;
        else if (has(bytes, '\n')) lines_ = Lines::Lf;
    } else if (lines_ == Lines::Lf && has(bytes, '\r')) {
        known_.crRules = contradicted = true;
    }
    if (contradicted) return false;

    if (!utf16()) held_.assign(bytes.substr(whole));
    bytes = bytes.substr(0, whole);
    if (!bytes.empty()) any_ = true;
    const bool ansi = enc_ == Enc::Ansi;
    std::string& target = ansi ? ansi_ : out;
    if (ansi) ansi_.clear();
    target.reserve(target.size() + bytes.size() + bytes.size() / 16 + 4);
    if (lines_ == Lines::Lf)
        emitLf(bytes, target);
    else
        emitCrRules(bytes, target);
    if (last) {
        if (pendingCr_) {
            pendingCr_ = false;
            noteBreak(LineEnd::Cr);
        }
        finish();
    }
    if (ansi) cp_.appendUtf8(ansi_, out);
    return true;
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
    if (lines_ == Lines::CrRules) {
        if (!mainSet_) {
            format_.lineEnd = end;
            mainSet_ = true;
        } else if (end != format_.lineEnd) {
            auto& r = format_.others;
            if (!r.empty() && r.back().first + r.back().count == line_)
                ++r.back().count;
            else
                r.push_back({line_, 1});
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
    if (lines_ == Lines::Lf) f.lineEnd = LineEnd::Lf;
    f.finalBreak = FinalBreak::No;
    return f;
}

void Decoder::finish() {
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

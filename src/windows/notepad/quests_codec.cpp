#include "windows/notepad/quests_codec.h"

#include <algorithm>

namespace gt::quests {

Encoded encode(std::string_view text, const AnsiCodePage& cp) {
    std::string withEnd;
    withEnd.reserve(text.size() + 2);
    withEnd.append(text);
    withEnd.append("\r\n");
    Encoded e;
    e.bytes = cp.fromUtf8(withEnd, e.unencodable);
    if (!e.ok()) e.bytes.clear();
    return e;
}

Encoded encode(const TextBuffer& text, const AnsiCodePage& cp) {
    Encoded e;
    e.bytes.reserve(text.bytes() + 2);
    std::vector<char32_t> bad;
    auto add = [&](std::string_view part) {
        bad.clear();
        const std::string bytes = cp.fromUtf8(part, bad);
        for (char32_t c : bad)
            if (std::find(e.unencodable.begin(), e.unencodable.end(), c) == e.unencodable.end())
                e.unencodable.push_back(c);
        if (e.unencodable.empty()) e.bytes += bytes;
    };
    // Pieces end between characters, so each converts on its own.
    text.forEachPiece(add);
    add("\r\n");
    if (!e.ok()) {
        e.bytes.clear();
        e.bytes.shrink_to_fit();
    }
    return e;
}

void Decoder::feed(std::string_view bytes, bool last, std::string& text) {
    std::string data;
    if (!held_.empty()) {
        data = std::move(held_);
        held_.clear();
        data.append(bytes);
        bytes = data;
    }
    std::size_t whole = last ? bytes.size() : cp_.wholeCharacters(bytes);
    held_.assign(bytes.substr(whole));
    bytes = bytes.substr(0, whole);

    // Everything up to the next CR goes as it is (a lone LF included); a CR
    // becomes a CR LF once the next byte shows whether it had its LF.
    std::string& out = lines_;
    out.clear();
    out.reserve(bytes.size() + bytes.size() / 16 + 4);
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (pendingCr_) {
            pendingCr_ = false;
            out.append("\r\n");
            lineOpen_ = false;
            if (bytes[i] == '\n' && ++i == bytes.size()) break;
        }
        const std::size_t cr = bytes.find('\r', i);
        const std::size_t stop = cr == std::string_view::npos ? bytes.size() : cr;
        if (stop > i) {
            out.append(bytes.data() + i, stop - i);
            lineOpen_ = true;
        }
        if (stop == bytes.size()) break;
        pendingCr_ = true;
        i = stop + 1;
    }
    if (last) {
        if (pendingCr_ || lineOpen_) out.append("\r\n");
        pendingCr_ = lineOpen_ = false;
    }
    cp_.appendUtf8(out, text);
}

std::string normaliseLines(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    bool lineOpen = false;  // characters since the last line ending
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            out.append("\r\n");
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lineOpen = false;
        } else {
            out.push_back(c);
            lineOpen = true;
        }
    }
    if (lineOpen) out.append("\r\n");
    return out;
}

std::string decode(std::string_view bytes, const AnsiCodePage& cp) {
    return cp.toUtf8(normaliseLines(bytes));
}

}  // namespace gt::quests

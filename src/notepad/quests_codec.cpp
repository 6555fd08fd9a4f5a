#include "notepad/quests_codec.h"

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

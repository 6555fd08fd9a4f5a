#include "runtime/text_display.h"

#include "base/cp1252.h"
#include "base/utf8.h"

namespace gt::display {

namespace {

// One code point from UTF-8 at `i` (advanced past it); malformed input gives
// U+FFFD for its first byte.
char32_t next(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (more < 0 || c > 0xF4) return 0xFFFD;
    char32_t cp = c & (0x3F >> more);
    std::size_t j = i;
    for (int k = 0; k < more; ++k, ++j) {
        if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    i = j;
    return cp;
}

}  // namespace

std::u16string toDisplay(std::string_view utf8, std::u16string_view lineBreak) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char c = utf8[i];
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            out.append(lineBreak);
            i += 2;
            continue;
        }
        if (c == '\r' || c == '\n' || c == '\0') {
            out.push_back(c == '\r' ? kCr : c == '\n' ? kLf : kNul);
            ++i;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            ++i;
            continue;
        }
        const char32_t cp = next(utf8, i);
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string fromDisplay(std::u16string_view shown) {
    std::string out;
    out.reserve(shown.size() + shown.size() / 8);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char16_t c = shown[i];
        if (c < 0x80) {
            if (c == '\r') {
                out.append("\r\n");
                if (i + 1 < shown.size() && shown[i + 1] == '\n') ++i;
            } else if (c == '\n') {
                out.append("\r\n");
            } else {
                out.push_back(static_cast<char>(c));
            }
            continue;
        }
        switch (c) {
        case 0x2029: out.append("\r\n"); continue;
        case kCr: out.push_back('\r'); continue;
        case kLf: out.push_back('\n'); continue;
        case kNul: out.push_back('\0'); continue;
        default: break;
        }
        char32_t cp = c;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < shown.size() && shown[i + 1] >= 0xDC00 && shown[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (shown[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            cp = 0xFFFD;  // half a pair
        }
        utf8::append(out, cp);
    }
    return out;
}

}  // namespace gt::display

#include "platform/x11/x11_keysyms.h"

#include <X11/keysym.h>

namespace gt::x11 {

char32_t keysymToUcs(KeySymValue ks) {
    if ((ks >= 0x20 && ks <= 0x7e) || (ks >= 0xa0 && ks <= 0xff)) return static_cast<char32_t>(ks);
    if ((ks & 0xff000000UL) == 0x01000000UL) return static_cast<char32_t>(ks & 0x00ffffffUL);
    switch (ks) {
        case XK_EuroSign: return 0x20ac;
        case XK_KP_Space: return ' ';
        default: return 0;
    }
}

KeySymValue ucsToKeysym(char32_t c) {
    if ((c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff)) return c;
    if (c == 0x20ac) return XK_EuroSign;
    return 0x01000000UL | c;
}

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t c = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xe0) == 0xc0) {
            len = 2, c = b & 0x1f;
        } else if ((b & 0xf0) == 0xe0) {
            len = 3, c = b & 0x0f;
        } else if ((b & 0xf8) == 0xf0) {
            len = 4, c = b & 0x07;
        }
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xc0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3f);
        }
        if (!ok) {
            out.push_back(b);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

}  // namespace gt::x11

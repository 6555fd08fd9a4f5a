#include "base/cp1252.h"

#include "base/utf8.h"

#include <algorithm>
#include <array>

namespace gt::cp1252 {

namespace {

// 0x80..0x9F; the undefined bytes map to the C1 control of the same number.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteFor(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

void appendText(std::string& out, std::string_view bytes) {
    out.reserve(out.size() + bytes.size() + bytes.size() / 8);
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t run = i;  // ASCII, copied as it is
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
        out.append(bytes.data() + i, run - i);
        if (run == bytes.size()) break;
        const auto b = static_cast<unsigned char>(bytes[run]);
        utf8::append(out, b < 0xA0 ? kHigh[b - 0x80] : char32_t{b});
        i = run + 1;
    }
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    appendText(out, bytes);
    return out;
}

std::string fromUtf8(std::string_view utf8, std::vector<char32_t>* unencodable) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {  // the common case, byte for byte
            out.push_back(utf8[i++]);
            continue;
        }
        const char32_t cp = utf8::next(utf8, i);
        const int byte = byteFor(cp);
        if (byte >= 0) {
            out.push_back(static_cast<char>(byte));
        } else if (unencodable && std::find(unencodable->begin(), unencodable->end(), cp) == unencodable->end()) {
            unencodable->push_back(cp);
        }
    }
    return out;
}

bool encodable(std::string_view utf8) {
    std::vector<char32_t> bad;
    fromUtf8(utf8, &bad);
    return bad.empty();
}

}  // namespace gt::cp1252

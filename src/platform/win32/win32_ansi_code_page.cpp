#include "platform/win32/win32_ansi_code_page.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "base/cp1252.h"
#include "base/utf8.h"
#include "platform/win32/win32_wide.h"

namespace gt::win32 {

Win32AnsiCodePage::Win32AnsiCodePage() : Win32AnsiCodePage(GetACP()) {}

// A single-byte code page maps each byte alone, so its 256 characters are
// asked for once, here.
Win32AnsiCodePage::Win32AnsiCodePage(unsigned codePage) : cp_(codePage) {
    CPINFO info{};
    if (cp_ == CP_UTF8 || !GetCPInfo(cp_, &info) || info.MaxCharSize != 1) return;
    char all[256];
    for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    wchar_t w[256];
    if (MultiByteToWideChar(cp_, 0, all, 256, w, 256) != 256) return;
    for (int b = 0; b < 256; ++b) {
        const char32_t c = w[b];
        // Not ASCII below 0x80, or half of a surrogate pair (not a character
        // on its own): no table, the system converts.
        if ((c < 0x80 && b < 0x80 && c != static_cast<char32_t>(b)) || (c >= 0xD800 && c <= 0xDFFF)) {
            utf8Len_.fill(0);
            return;
        }
        std::string u;
        utf8::append(u, c);  // at most 3 bytes: one UTF-16 unit
        std::memcpy(utf8_[static_cast<std::size_t>(b)].data(), u.data(), u.size());
        utf8Len_[static_cast<std::size_t>(b)] = static_cast<unsigned char>(u.size());
    }
}

std::string Win32AnsiCodePage::toUtf8(std::string_view bytes) const {
    if (bytes.empty()) return {};
    if (cp_ == CP_UTF8) return std::string(bytes);
    if (utf8Len_[0] != 0) {
        std::string out;
        appendUtf8(bytes, out);
        return out;
    }
    const int n = MultiByteToWideChar(cp_, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(cp_, 0, bytes.data(), static_cast<int>(bytes.size()), w.data(), n);
    return narrow(w);
}

// Written straight into `out`'s room, sized first to the exact length.
void Win32AnsiCodePage::appendUtf8(std::string_view bytes, std::string& out) const {
    if (utf8Len_[0] == 0) {
        out += toUtf8(bytes);
        return;
    }
    std::size_t length = 0;
    for (const char c : bytes) length += utf8Len_[static_cast<unsigned char>(c)];
    const std::size_t start = out.size();
    out.resize(start + length);
    char* o = out.data() + start;
    // The lower half is ASCII in every ANSI code page: runs of it are copied.
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    while (in < end) {
        const char* run = in;
        while (run < end && static_cast<unsigned char>(*run) < 0x80) ++run;
        std::memcpy(o, in, static_cast<std::size_t>(run - in));
        o += run - in;
        if (run == end) break;
        in = run + 1;
        const auto b = static_cast<unsigned char>(*run);
        const auto& u = utf8_[b];
        const unsigned n = utf8Len_[b];
        o[0] = u[0];
        if (n > 1) {
            o[1] = u[1];
            if (n > 2) o[2] = u[2];
        }
        o += n;
    }
}

std::size_t Win32AnsiCodePage::wholeCharacters(std::string_view bytes) const {
    CPINFO info{};
    if (!GetCPInfo(cp_, &info) || info.MaxCharSize <= 1) return bytes.size();
    if (cp_ == CP_UTF8) {
        std::size_t i = bytes.size();
        std::size_t back = 0;
        while (i > 0 && back < 3 && (static_cast<unsigned char>(bytes[i - 1]) & 0xC0) == 0x80) --i, ++back;
        if (i == 0) return bytes.size();
        const auto lead = static_cast<unsigned char>(bytes[i - 1]);
        const std::size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        return need > back ? i - 1 : bytes.size();
    }
    // A double-byte code page: walk from the start, which is a character's.
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (IsDBCSLeadByteEx(cp_, static_cast<BYTE>(bytes[i]))) {
            if (i + 1 >= bytes.size()) return i;
            i += 2;
        } else {
            ++i;
        }
    }
    return bytes.size();
}

std::string Win32AnsiCodePage::fromUtf8(std::string_view utf8, std::vector<char32_t>& unencodable) const {
    if (utf8.empty()) return {};
    auto note = [&unencodable](char32_t c) {
        for (char32_t u : unencodable)
            if (u == c) return;
        unencodable.push_back(c);
    };
    // Malformed UTF-8 cannot be written faithfully in any code page.
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0) ==
        0) {
        note(0xFFFD);
        return {};
    }
    if (cp_ == CP_UTF8) return std::string(utf8);
    const std::wstring w = widen(utf8);

    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(cp_, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, &usedDefault);
    if (n > 0 && !usedDefault) {
        std::string out(static_cast<std::size_t>(n), '\0');
        WideCharToMultiByte(cp_, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr,
                            &usedDefault);
        if (!usedDefault) return out;
    }
    // Find which characters failed, one at a time (only on this rare path).
    for (std::size_t i = 0; i < w.size();) {
        std::size_t len = 1;
        char32_t cp = w[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            len = 2;
        }
        BOOL bad = FALSE;
        char buf[8];
        const int k = WideCharToMultiByte(cp_, WC_NO_BEST_FIT_CHARS, w.data() + i, static_cast<int>(len), buf,
                                          sizeof buf, nullptr, &bad);
        if (k <= 0 || bad) note(cp);
        i += len;
    }
    if (unencodable.empty()) note(0xFFFD);  // the whole failed, no single character did
    return {};
}

}  // namespace gt::win32

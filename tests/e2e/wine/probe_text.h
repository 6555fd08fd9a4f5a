// What the test probes share: text between the system's UTF-16 and the
// UTF-8 they print, the "\r", "\n", "\t" escapes of their arguments, and
// how they fail.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace probe {

inline std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

inline std::wstring unescape(const std::wstring& s) {
    std::wstring o;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'\\' && i + 1 < s.size()) {
            const wchar_t c = s[++i];
            o += c == L'r' ? L'\r' : c == L'n' ? L'\n' : c == L't' ? L'\t' : c;
        } else {
            o += s[i];
        }
    }
    return o;
}

// Prints why, for the script that ran the probe; exit status 1.
inline int fail(const char* what) {
    std::printf("%s\n", what);
    return 1;
}

}  // namespace probe

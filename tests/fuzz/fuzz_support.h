// Checks shared by the fuzz targets.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/cp1252.h"
#include "base/utf8.h"

namespace gt::fuzz {

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

// Strict UTF-8 (shortest forms only, no surrogates, nothing above
// U+10FFFF): the program's one decoder reads it, and writing the characters
// back gives the same bytes. Malformed input comes back changed, since each
// bad sequence reads as U+FFFD.
inline bool validUtf8(std::string_view s) {
    std::string back;
    for (char32_t c : utf8::decode(s)) utf8::append(back, c);
    return back == s;
}

}  // namespace gt::fuzz

// UTF-8, the core's text: encoding and strict decoding of code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gt::utf8 {

// Appends the UTF-8 form of a code point.
void append(std::string& out, char32_t cp);

// Decodes one sequence at s[i] and moves i past it. Malformed input (an
// overlong form, a surrogate, a code point past U+10FFFF or a sequence cut
// short) gives U+FFFD.
char32_t next(std::string_view s, std::size_t& i);

// How many bytes from the start of `bytes` are whole, well-formed UTF-8
// sequences (by the same strict rule as decode). When the rest is only the
// start of a well-formed sequence cut short by the end of `bytes`,
// `cutShort` becomes true.
std::size_t validPrefix(std::string_view bytes, bool* cutShort = nullptr);

// Decodes UTF-8 strictly: each malformed sequence gives one U+FFFD.
std::vector<char32_t> decode(std::string_view utf8);

}  // namespace gt::utf8

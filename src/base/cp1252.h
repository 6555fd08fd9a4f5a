// Windows-1252, the code page of the program's texts and of quests.dat on
// Linux, to and from the core's UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gt::cp1252 {

// Every byte has a character: the five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control characters
// of the same number, as Windows itself converts them.
std::string toUtf8(std::string_view bytes);
// The same, appended to `out`.
void appendText(std::string& out, std::string_view bytes);

// Converts UTF-8 text to Windows-1252. Characters the code page cannot hold
// (and malformed UTF-8, counted as U+FFFD) are not replaced: they are listed
// in `unencodable` (each distinct code point once, in order of appearance)
// and the result is only meaningful when that list is empty.
std::string fromUtf8(std::string_view utf8, std::vector<char32_t>* unencodable = nullptr);

// True when every character of `utf8` has a Windows-1252 byte.
bool encodable(std::string_view utf8);

}  // namespace gt::cp1252

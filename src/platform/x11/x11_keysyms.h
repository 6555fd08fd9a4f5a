// Keysyms and characters: which character a keysym types, and the keysym
// that stands for a character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gt::x11 {

using KeySymValue = unsigned long;  // an X KeySym

// The Unicode character a keysym types, or 0 when it types none.
char32_t keysymToUcs(KeySymValue ks);

// The keysym for a character (Latin-1 keysyms where they exist, the Unicode
// keysym range otherwise).
KeySymValue ucsToKeysym(char32_t c);

// UTF-8 to code points; a malformed byte stands for itself (as Latin-1), so
// nothing is dropped.
std::vector<char32_t> decodeUtf8(std::string_view s);

}  // namespace gt::x11

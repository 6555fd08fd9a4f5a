// Keysyms and characters: which character a keysym types, and the keysym
// that stands for a character (libxkbcommon's tables).
#pragma once

namespace gt::x11 {

using KeySymValue = unsigned long;  // an X KeySym

// The Unicode character a keysym types, or 0 when it types none.
char32_t keysymToUcs(KeySymValue ks);

// The keysym for a character (a named keysym where there is one, the Unicode
// keysym range otherwise); 0 for a code point that is not a character.
KeySymValue ucsToKeysym(char32_t c);

}  // namespace gt::x11

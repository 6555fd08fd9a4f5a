#include "platform/x11/x11_keysyms.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace gt::x11 {

char32_t keysymToUcs(KeySymValue ks) { return xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(ks)); }

KeySymValue ucsToKeysym(char32_t c) { return xkb_utf32_to_keysym(static_cast<std::uint32_t>(c)); }

}  // namespace gt::x11

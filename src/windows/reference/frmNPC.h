// Window frmNPC: "NPC Comunes", the numbers of the common NPCs.
#pragma once

#include "windows/reference/text_window.h"

namespace gt {

using frmNPC = TextWindow<TextWindowId::NPC>;

}  // namespace gt

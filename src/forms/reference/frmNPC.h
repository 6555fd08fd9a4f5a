// Window frmNPC: "NPC Comunes", the numbers of the common NPCs.
#pragma once

#include "forms/reference/text_window.h"

namespace gt {

using frmNPC = TextWindow<TextWindowId::NPC>;

}  // namespace gt

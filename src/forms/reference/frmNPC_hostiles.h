// Window frmNPC_hostiles: "Listado de NPC - HOSTILES", the numbers of the hostile NPCs.
#pragma once

#include "forms/reference/text_window.h"

namespace gt {

using frmNPC_hostiles = TextWindow<TextWindowId::NPC_hostiles>;

}  // namespace gt

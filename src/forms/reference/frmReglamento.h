// Window frmReglamento: "Reglamento", the rules of the game.
#pragma once

#include "forms/reference/text_window.h"

namespace gt {

using frmReglamento = TextWindow<TextWindowId::Reglamento>;

}  // namespace gt

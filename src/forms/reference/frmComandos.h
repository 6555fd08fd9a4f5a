// Window frmComandos: "Comandos Gm", the Game Master command help.
#pragma once

#include "forms/reference/text_window.h"

namespace gt {

using frmComandos = TextWindow<TextWindowId::Comandos>;

}  // namespace gt

// Window frmObjetos: "Lista de Objetos (Util para editar Charfiles)", the numbers and names of the objects.
#pragma once

#include "forms/reference/text_window.h"

namespace gt {

using frmObjetos = TextWindow<TextWindowId::Objetos>;

}  // namespace gt

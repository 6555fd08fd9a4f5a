#include "windows/reference/frmObjetos.h"

#include "windows/reference/text_window.h"

namespace gt {

// Shows the numbers and names of the objects.
// No handlers: nothing runs in this window.
// The user may edit the list; the edits go with the window when it is
// closed, and the next opening shows the list as shipped.
const FormDesign& frmObjetos::Design() {
    static const FormDesign d = textWindowDesign({
        .name = "frmObjetos",
        .caption = "Lista de Objetos (Util para editar Charfiles)",
        .clientWidth = 4680,
        .clientHeight = 6555,
        .textWidth = 4455,
        .textHeight = 6255,
        .asset = "text/objetos.txt",
        .editable = true,
    });
    return d;
}

const FormDesign& frmObjetos::design() const { return Design(); }

void frmObjetos::bindHandlers(HandlerTable&) {}

}  // namespace gt

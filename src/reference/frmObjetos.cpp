#include "reference/frmObjetos.h"

#include "shell/app.h"

namespace gt {

const FormDesign& frmObjetos::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmObjetos";
        f.caption = "Lista de Objetos (Util para editar Charfiles)";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 4680;
        f.clientHeight = 6555;
        f.backColor = 0x00000000;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmObjetos::design() const { return Design(); }

void frmObjetos::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

#include "macro/frmMacroUsuario.h"

#include "shell/app.h"

namespace gt {

const FormDesign& frmMacroUsuario::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmMacroUsuario";
        f.caption = "Usuarios";
        f.border = BorderKind::FixedSingle;
        f.clientWidth = 2025;
        f.clientHeight = 3720;
        f.showInTaskbar = true;
        f.startPosition = StartPosition::Manual;
        return f;
    }();
    return d;
}

const FormDesign& frmMacroUsuario::design() const { return Design(); }

void frmMacroUsuario::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

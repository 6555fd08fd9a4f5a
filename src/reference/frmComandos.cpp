#include "reference/frmComandos.h"

#include "shell/app.h"

namespace gt {

const FormDesign& frmComandos::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmComandos";
        f.caption = "Comandos Gm";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 5550;
        f.clientHeight = 4440;
        f.backColor = 0x00000000;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmComandos::design() const { return Design(); }

void frmComandos::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

#include "windows/reference/frmConfigurar.h"

#include "runtime/app.h"

namespace gt {

const FormDesign& frmConfigurar::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmConfigurar";
        f.caption = "Configurar Gm Tolvane";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 4680;
        f.clientHeight = 3195;
        f.backColor = 0x00000000;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmConfigurar::design() const { return Design(); }

void frmConfigurar::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

#include "reference/frmCreditos.h"

#include "shell/app.h"

namespace gt {

const FormDesign& frmCreditos::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmCreditos";
        f.caption = "Creditos";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 5130;
        f.clientHeight = 3480;
        f.backColor = 0x00000000;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmCreditos::design() const { return Design(); }

void frmCreditos::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

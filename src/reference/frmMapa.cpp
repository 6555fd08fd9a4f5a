#include "reference/frmMapa.h"

#include "shell/app.h"

namespace gt {

const FormDesign& frmMapa::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmMapa";
        f.caption = "Mapa Velmora Online";
        f.border = BorderKind::SizableToolWindow;
        f.clientWidth = 7500;
        f.clientHeight = 7365;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmMapa::design() const { return Design(); }

void frmMapa::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

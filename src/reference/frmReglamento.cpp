#include "reference/frmReglamento.h"

#include "shell/app.h"

namespace gt {

const FormDesign& frmReglamento::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmReglamento";
        f.caption = "Reglamento";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 5550;
        f.clientHeight = 6375;
        f.backColor = 0x00000000;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmReglamento::design() const { return Design(); }

void frmReglamento::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

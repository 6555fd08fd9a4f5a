#include "macro/frmMacroGM.h"

#include "shell/app.h"

namespace gt {

const FormDesign& frmMacroGM::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmMacroGM";
        f.caption = "GM";
        f.border = BorderKind::FixedSingle;
        f.clientWidth = 2025;
        f.clientHeight = 3705;
        f.showInTaskbar = true;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmMacroGM::design() const { return Design(); }

void frmMacroGM::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

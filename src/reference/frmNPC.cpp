#include "reference/frmNPC.h"

#include "shell/app.h"

namespace gt {

const FormDesign& frmNPC::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmNPC";
        f.caption = "NPC Comunes";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 2715;
        f.clientHeight = 1935;
        f.backColor = 0x00000000;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmNPC::design() const { return Design(); }

void frmNPC::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

#include "reference/frmNPC_hostiles.h"

#include "shell/app.h"

namespace gt {

const FormDesign& frmNPC_hostiles::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmNPC_hostiles";
        f.caption = "Listado de NPC - HOSTILES";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 2745;
        f.clientHeight = 1920;
        f.backColor = 0x00000000;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmNPC_hostiles::design() const { return Design(); }

void frmNPC_hostiles::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

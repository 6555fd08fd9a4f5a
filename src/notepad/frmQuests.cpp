#include "notepad/frmQuests.h"

#include "shell/app.h"

namespace gt {

const FormDesign& frmQuests::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmQuests";
        f.caption = "Quests / Torneos";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 4080;
        f.clientHeight = 2415;
        f.backColor = 0x00000000;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmQuests::design() const { return Design(); }

void frmQuests::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

#include "pcinfo/frmInfo.h"

#include "shell/app.h"

namespace gt {

const FormDesign& frmInfo::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmInfo";
        f.caption = "Informacion de tu PC";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 4755;
        f.clientHeight = 1170;
        f.backColor = 0x00000000;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmInfo::design() const { return Design(); }

void frmInfo::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

#include "stopwatch/frmContador.h"

#include "shell/app.h"
#include "shell/frmMain.h"

namespace gt {

const FormDesign& frmContador::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmContador";
        f.caption = "Contador";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 1830;
        f.clientHeight = 1455;
        f.backColor = 0x00000000;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmContador::design() const { return Design(); }

void frmContador::bindHandlers(HandlerTable& t) {
    t.on("Form", Event::Unload, this, &frmContador::Form_Unload);
}

void frmContador::Form_Unload() { app().show<frmMain>(); }

}  // namespace gt

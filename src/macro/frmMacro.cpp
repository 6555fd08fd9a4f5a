#include "macro/frmMacro.h"

#include "shell/app.h"
#include "shell/frmMain.h"

namespace gt {

const FormDesign& frmMacro::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmMacro";
        f.caption = "Macro Usuarios / GM";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 3300;
        f.clientHeight = 1815;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        return f;
    }();
    return d;
}

const FormDesign& frmMacro::design() const { return Design(); }

void frmMacro::bindHandlers(HandlerTable& t) {
    t.on("Form", Event::Unload, this, &frmMacro::Form_Unload);
}

void frmMacro::Form_Unload() { app().show<frmMain>(); }

}  // namespace gt

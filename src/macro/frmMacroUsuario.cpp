#include "macro/frmMacroUsuario.h"

#include "shell/app.h"

namespace gt {

namespace {

struct LegendRow {
    int index;
    const char* caption;
    int top, width;
};

// What each key does in the user profile, one row every 360 twips. The
// captions are for reading; what is typed is in the dispatcher's table.
constexpr LegendRow kRows[] = {
    {0, "F1: /Boveda", 120, 975},
    {1, "F2: /Online", 480, 975},
    {2, "F3: /Resucitar /Curar", 840, 1575},
    {3, "F4: /Online Gm", 1200, 1455},
    {4, "F5: Nada", 1560, 975},
    {5, "F6: Ocultarse", 1920, 975},
    {6, "F7: /Meditar", 2280, 1575},
    {7, "F8: /Comerciar", 2640, 1455},
    {8, "F9: Pegar", 3000, 1455},
    {9, "F12: /Salir", 3360, 1455},
};

}  // namespace

const FormDesign& frmMacroUsuario::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmMacroUsuario";
        f.caption = "Usuarios";
        f.border = BorderKind::FixedSingle;
        f.clientWidth = 2025;
        f.clientHeight = 3720;
        f.hasIcon = false;
        f.showInTaskbar = true;
        // No automatic placement: the outer corner at the screen's top-left.
        f.startPosition = StartPosition::Manual;
        f.left = 0;
        f.top = 0;
        for (const LegendRow& r : kRows) {
            ControlDesign c;
            c.kind = ControlKind::Label;
            c.name = "Label1";
            c.index = r.index;
            c.text = r.caption;
            c.left = 120, c.top = r.top, c.width = r.width, c.height = 255;
            c.alignment = Alignment::Left;
            f.controls.push_back(c);
        }
        return f;
    }();
    return d;
}

const FormDesign& frmMacroUsuario::design() const { return Design(); }

// Fixed labels only: nothing to handle.
void frmMacroUsuario::bindHandlers(HandlerTable&) {}

}  // namespace gt

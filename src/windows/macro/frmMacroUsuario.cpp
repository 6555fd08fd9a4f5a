#include "windows/macro/frmMacroUsuario.h"

#include "windows/macro/legend.h"
#include "runtime/app.h"

namespace gt {

namespace {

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
        FormDesign f = legendDesign("frmMacroUsuario", "Usuarios", 3720, kRows);
        // No automatic placement: the outer corner at the screen's top-left.
        f.startPosition = StartPosition::Manual;
        f.left = 0;
        f.top = 0;
        return f;
    }();
    return d;
}

const FormDesign& frmMacroUsuario::design() const { return Design(); }

// Fixed labels only: nothing to handle.
void frmMacroUsuario::bindHandlers(HandlerTable&) {}

}  // namespace gt

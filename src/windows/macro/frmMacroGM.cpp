#include "windows/macro/frmMacroGM.h"

#include "windows/macro/legend.h"
#include "runtime/app.h"

namespace gt {

namespace {

// The Game Master keys. The array has no element 8 (there is no F9 here):
// the F12 row takes the place the F9 row has in the user legend.
constexpr LegendRow kRows[] = {
    {0, "F1: /Show SOS", 120, 1575},
    {1, "F2: /Online", 480, 975},
    {2, "F3: Ullatorpe", 840, 1575},
    {3, "F4: /Teleploc", 1200, 1455},
    {4, "F5: Nada", 1560, 975},
    {5, "F6: /Mata", 1920, 975},
    {6, "F7: /Meditar", 2280, 1575},
    {7, "F8: /Comerciar", 2640, 1455},
    {9, "F12: /Salir", 3000, 1455},
};

}  // namespace

const FormDesign& frmMacroGM::Design() {
    static const FormDesign d = legendDesign("frmMacroGM", "GM", 3705, kRows);
    return d;
}

const FormDesign& frmMacroGM::design() const { return Design(); }

// Fixed labels only: nothing to handle.
void frmMacroGM::bindHandlers(HandlerTable&) {}

}  // namespace gt

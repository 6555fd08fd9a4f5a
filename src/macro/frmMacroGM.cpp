#include "macro/frmMacroGM.h"

#include "shell/app.h"

namespace gt {

namespace {

struct LegendRow {
    int index;
    const char* caption;
    int top, width;
};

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
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmMacroGM";
        f.caption = "GM";
        f.border = BorderKind::FixedSingle;
        f.clientWidth = 2025;
        f.clientHeight = 3705;
        f.hasIcon = false;
        f.showInTaskbar = true;
        f.startPosition = StartPosition::WindowsDefault;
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

const FormDesign& frmMacroGM::design() const { return Design(); }

// Fixed labels only: nothing to handle.
void frmMacroGM::bindHandlers(HandlerTable&) {}

}  // namespace gt

#include "forms/macro/frmMacroGM.h"

namespace gt {

// The Game Master keys. The Label1 array has no element 8 (there is no F9
// here): the F12 row takes the place the F9 row has in the user legend.
const FormDesign& frmMacroGM::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "frmMacroGM", .caption = "GM", .border = BorderKind::FixedSingle, .clientWidth = 2025, .clientHeight = 3705, .showInTaskbar = true,
        .controls = {
            {.kind = ControlKind::Label, .name = "Label1", .index = 0, .text = "F1: /Show SOS", .left = 120, .top = 120, .width = 1575, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 1, .text = "F2: /Online", .left = 120, .top = 480, .width = 975, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 2, .text = "F3: Ullatorpe", .left = 120, .top = 840, .width = 1575, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 3, .text = "F4: /Teleploc", .left = 120, .top = 1200, .width = 1455, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 4, .text = "F5: Nada", .left = 120, .top = 1560, .width = 975, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 5, .text = "F6: /Mata", .left = 120, .top = 1920, .width = 975, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 6, .text = "F7: /Meditar", .left = 120, .top = 2280, .width = 1575, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 7, .text = "F8: /Comerciar", .left = 120, .top = 2640, .width = 1455, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 9, .text = "F12: /Salir", .left = 120, .top = 3000, .width = 1455, .height = 255},
        },
    };
    // clang-format on
    return d;
}

}  // namespace gt

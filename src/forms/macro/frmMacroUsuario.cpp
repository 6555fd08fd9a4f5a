#include "forms/macro/frmMacroUsuario.h"

namespace gt {

// What each key does in the user profile, one label of the Label1 array
// every 360 twips. The captions are for reading; what is typed is in the
// dispatcher's table. No automatic placement: the outer corner at the
// screen's top-left.
const FormDesign& frmMacroUsuario::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "frmMacroUsuario", .caption = "Usuarios", .border = BorderKind::FixedSingle, .clientWidth = 2025, .clientHeight = 3720, .showInTaskbar = true, .startPosition = StartPosition::Manual, .left = 0, .top = 0,
        .controls = {
            {.kind = ControlKind::Label, .name = "Label1", .index = 0, .text = "F1: /Boveda", .left = 120, .top = 120, .width = 975, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 1, .text = "F2: /Online", .left = 120, .top = 480, .width = 975, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 2, .text = "F3: /Resucitar /Curar", .left = 120, .top = 840, .width = 1575, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 3, .text = "F4: /Online Gm", .left = 120, .top = 1200, .width = 1455, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 4, .text = "F5: Nada", .left = 120, .top = 1560, .width = 975, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 5, .text = "F6: Ocultarse", .left = 120, .top = 1920, .width = 975, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 6, .text = "F7: /Meditar", .left = 120, .top = 2280, .width = 1575, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 7, .text = "F8: /Comerciar", .left = 120, .top = 2640, .width = 1455, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 8, .text = "F9: Pegar", .left = 120, .top = 3000, .width = 1455, .height = 255},
            {.kind = ControlKind::Label, .name = "Label1", .index = 9, .text = "F12: /Salir", .left = 120, .top = 3360, .width = 1455, .height = 255},
        },
    };
    // clang-format on
    return d;
}

}  // namespace gt

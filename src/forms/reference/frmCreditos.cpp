#include "forms/reference/frmCreditos.h"

#include "runtime/look.h"

namespace gt {

// One line of 195 characters. The address is kept short: as one word it
// cannot wrap, and it has to fit the label's 121 pixels.
const char* const frmCreditos::kNote =
    "Cualquier duda y/o consulta mandame un mail a gm@tolvane.example - "
    "Doy clases particulares de programación (servidores y clientes, páginas web) "
    "y de diseño web, gráficos e indexación. ¡Escribime!";

const FormDesign& frmCreditos::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "frmCreditos", .caption = "Creditos", .clientWidth = 5130, .clientHeight = 3480, .backColor = look::kBlack,
        .controls = {
            // Narrower than the picture (185 against 205 px): its right edge
            // is cut off, and a strip of black shows below it.
            {.kind = ControlKind::PictureBox, .name = "Picture1", .left = 0, .top = 0, .width = 2775, .height = 3495, .backColor = look::kBlack, .picture = "pictures/credits.jpg"},
            {.kind = ControlKind::Label, .name = "Label1", .text = kNote, .left = 3000, .top = 720, .width = 1815, .height = 2055, .foreColor = look::kRed, .transparent = true, .wordWrap = true, .alignment = Alignment::Center},
        },
    };
    // clang-format on
    return d;
}

}  // namespace gt

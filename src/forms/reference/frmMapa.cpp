#include "forms/reference/frmMapa.h"

namespace gt {

// No back colour: the system's button face.
const FormDesign& frmMapa::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "frmMapa", .caption = "Mapa Velmora Online", .border = BorderKind::SizableToolWindow, .clientWidth = 7500, .clientHeight = 7365,
        .controls = {
            // A little larger than the client area, so its right and bottom
            // edges stay hidden; the picture (500 x 492 px) is drawn at its
            // own size from the top-left, whatever the window's size. No back
            // colour: a picture box's own system colour, the window colour.
            {.kind = ControlKind::PictureBox, .name = "map", .left = 0, .top = 0, .width = 7575, .height = 7455, .picture = "pictures/map.jpg"},
            // Over the empty ground at the picture's top-left corner.
            {.kind = ControlKind::Label, .name = "Label1", .text = "En la proxima versión se agregara información de cada mapa", .left = 240, .top = 240, .width = 1215, .height = 975, .transparent = true, .wordWrap = true, .container = "map"},
        },
    };
    // clang-format on
    return d;
}

}  // namespace gt

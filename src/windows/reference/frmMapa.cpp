#include "windows/reference/frmMapa.h"

#include "runtime/app.h"

namespace gt {

const FormDesign& frmMapa::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmMapa";
        f.caption = "Mapa Velmora Online";
        f.border = BorderKind::SizableToolWindow;
        f.clientWidth = 7500;
        f.clientHeight = 7365;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        // No back colour: the system's button face.

        // The box is a little larger than the client area, so its right and
        // bottom edges stay hidden; the picture (500 x 492 px) is drawn at its
        // own size from the top-left, whatever the window's size.
        ControlDesign map;
        map.kind = ControlKind::PictureBox;
        map.name = "map";
        map.left = 0, map.top = 0, map.width = 7575, map.height = 7455;
        map.picture = "pictures/map.jpg";
        // No back colour: a picture box's own system colour, the window colour.
        f.controls.push_back(map);

        // Over the empty ground at the picture's top-left corner.
        ControlDesign note;
        note.kind = ControlKind::Label;
        note.name = "Label1";
        note.container = "map";
        note.text = "En la proxima versión se agregara información de cada mapa";
        note.left = 240, note.top = 240, note.width = 1215, note.height = 975;
        note.transparent = true;
        note.wordWrap = true;
        f.controls.push_back(note);
        return f;
    }();
    return d;
}

const FormDesign& frmMapa::design() const { return Design(); }

void frmMapa::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

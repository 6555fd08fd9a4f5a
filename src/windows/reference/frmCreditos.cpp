#include "windows/reference/frmCreditos.h"

#include "runtime/app.h"

namespace gt {

// One line of 195 characters. The address is kept short: as one word it
// cannot wrap, and it has to fit the label's 121 pixels.
const char* const frmCreditos::kNote =
    "Cualquier duda y/o consulta mandame un mail a gm@tolvane.example - "
    "Doy clases particulares de programación (servidores y clientes, páginas web) "
    "y de diseño web, gráficos e indexación. ¡Escribime!";

const FormDesign& frmCreditos::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmCreditos";
        f.caption = "Creditos";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 5130;
        f.clientHeight = 3480;
        f.backColor = 0x00000000;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;

        // Narrower than the picture (185 against 205 px): its right edge is
        // cut off, and a strip of black shows below it.
        ControlDesign pic;
        pic.kind = ControlKind::PictureBox;
        pic.name = "Picture1";
        pic.left = 0, pic.top = 0, pic.width = 2775, pic.height = 3495;
        pic.picture = "pictures/credits.jpg";
        pic.backColor = 0x00000000;
        f.controls.push_back(pic);

        ControlDesign note;
        note.kind = ControlKind::Label;
        note.name = "Label1";
        note.text = kNote;
        note.left = 3000, note.top = 720, note.width = 1815, note.height = 2055;
        note.foreColor = 0x000000FF;
        note.alignment = Alignment::Center;
        note.wordWrap = true;
        note.transparent = true;
        f.controls.push_back(note);
        return f;
    }();
    return d;
}

const FormDesign& frmCreditos::design() const { return Design(); }

void frmCreditos::bindHandlers(HandlerTable& t) {
    (void)t;
}

}  // namespace gt

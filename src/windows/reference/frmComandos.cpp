#include "windows/reference/frmComandos.h"

#include "windows/reference/text_window.h"

namespace gt {

// Shows the Game Master command help.
// No handlers: nothing runs in this window.
// Read-only: the user can scroll and select, never change the text.
const FormDesign& frmComandos::Design() {
    static const FormDesign d = textWindowDesign({
        .name = "frmComandos",
        .caption = "Comandos Gm",
        .clientWidth = 5550,
        .clientHeight = 4440,
        .textWidth = 5295,
        .textHeight = 4215,
        .asset = "text/comandos.txt",
        .editable = false,
    });
    return d;
}

const FormDesign& frmComandos::design() const { return Design(); }

void frmComandos::bindHandlers(HandlerTable&) {}

}  // namespace gt

#include "windows/reference/frmReglamento.h"

#include "windows/reference/text_window.h"

namespace gt {

// Shows the rules of the game.
// No handlers: nothing runs in this window.
// Read-only: the user can scroll and select, never change the text.
const FormDesign& frmReglamento::Design() {
    static const FormDesign d = textWindowDesign({
        .name = "frmReglamento",
        .caption = "Reglamento",
        .clientWidth = 5550,
        .clientHeight = 6375,
        .textWidth = 5295,
        .textHeight = 6135,
        .asset = "text/reglamento.txt",
        .editable = false,
    });
    return d;
}

const FormDesign& frmReglamento::design() const { return Design(); }

void frmReglamento::bindHandlers(HandlerTable&) {}

}  // namespace gt

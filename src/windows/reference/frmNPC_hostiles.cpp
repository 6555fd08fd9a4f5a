#include "windows/reference/frmNPC_hostiles.h"

#include "windows/reference/text_window.h"

namespace gt {

// Shows the numbers of the hostile NPCs.
// No handlers: nothing runs in this window.
// Read-only: the user can scroll and select, never change the text.
const FormDesign& frmNPC_hostiles::Design() {
    static const FormDesign d = textWindowDesign({
        .name = "frmNPC_hostiles",
        .caption = "Listado de NPC - HOSTILES",
        .clientWidth = 2745,
        .clientHeight = 1920,
        .textWidth = 2535,
        .textHeight = 1695,
        .asset = "text/npc_hostiles.txt",
        .editable = false,
    });
    return d;
}

const FormDesign& frmNPC_hostiles::design() const { return Design(); }

void frmNPC_hostiles::bindHandlers(HandlerTable&) {}

}  // namespace gt

#include "windows/reference/frmNPC.h"

#include "windows/reference/text_window.h"

namespace gt {

// Shows the numbers of the common NPCs.
// No handlers: nothing runs in this window.
// Read-only: the user can scroll and select, never change the text.
const FormDesign& frmNPC::Design() {
    static const FormDesign d = textWindowDesign({
        .name = "frmNPC",
        .caption = "NPC Comunes",
        .clientWidth = 2715,
        .clientHeight = 1935,
        .textWidth = 2535,
        .textHeight = 1695,
        .asset = "text/npc.txt",
        .editable = false,
    });
    return d;
}

const FormDesign& frmNPC::design() const { return Design(); }

void frmNPC::bindHandlers(HandlerTable&) {}

}  // namespace gt

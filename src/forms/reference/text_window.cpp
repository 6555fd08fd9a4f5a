#include "forms/reference/text_window.h"

#include <stdexcept>

#include "assets/assets.h"
#include "base/cp1252.h"
#include "runtime/look.h"

namespace gt {

namespace {

struct TextWindowRow {
    TextWindowId id;
    const char* name;
    const char* caption;
    const char* asset;              // under assets/, Windows-1252
    int clientWidth, clientHeight;  // twips
    int textWidth, textHeight;      // twips; Text1 sits at 120, 120
    bool editable;                  // edits live only while the window is loaded
};

// The read-only windows let the user scroll and select, never change the
// text. The objects list may be edited; the edits go with the window when it
// is closed, and the next opening shows the list as shipped.
// clang-format off
constexpr TextWindowRow kTextWindows[] = {
    // Game Master command help.
    {TextWindowId::Comandos, "frmComandos", "Comandos Gm", "text/comandos.txt", 5550, 4440, 5295, 4215, false},
    // The rules of the game.
    {TextWindowId::Reglamento, "frmReglamento", "Reglamento", "text/reglamento.txt", 5550, 6375, 5295, 6135, false},
    // The numbers of the common NPCs.
    {TextWindowId::NPC, "frmNPC", "NPC Comunes", "text/npc.txt", 2715, 1935, 2535, 1695, false},
    // The numbers of the hostile NPCs.
    {TextWindowId::NPC_hostiles, "frmNPC_hostiles", "Listado de NPC - HOSTILES", "text/npc_hostiles.txt", 2745, 1920, 2535, 1695, false},
    // The numbers and names of the objects.
    {TextWindowId::Objetos, "frmObjetos", "Lista de Objetos (Util para editar Charfiles)", "text/objetos.txt", 4680, 6555, 4455, 6255, true},
};
// clang-format on

}  // namespace

FormDesign textWindowDesign(TextWindowId id) {
    for (const TextWindowRow& r : kTextWindows) {
        if (r.id != id) continue;
        // The black of the window shows only as the margin around the text.
        // The text is part of the design, so every load starts from it
        // again. A vertical bar only: long lines wrap at word boundaries.
        // clang-format off
        return FormDesign{
            .name = r.name, .caption = r.caption, .clientWidth = r.clientWidth, .clientHeight = r.clientHeight, .backColor = look::kBlack,
            .controls = {
                {.kind = ControlKind::TextBox, .name = "Text1", .text = cp1252::toUtf8(assets::text(r.asset)), .left = 120, .top = 120, .width = r.textWidth, .height = r.textHeight, .tabIndex = 0, .multiLine = true, .readOnly = !r.editable, .vScroll = true, .wordWrap = true},
            },
        };
        // clang-format on
    }
    throw std::logic_error("no text window with that id");
}

}  // namespace gt

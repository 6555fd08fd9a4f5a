/*
 * Runs the main menu: its buttons open the program's other windows, and the box at the bottom
 * explains the button under the pointer. Loading the window adds a notification icon and unloading
 * removes it, with iconShown_ recording whether it was added. hiddenToIcon_ marks the one kind of
 * hiding that depends on that icon; areaChanged uses it to bring the window back when the icon can
 * no longer do so. Icon events come in through the form's ordinary mouse-move handler.
 */
#include "forms/menu/frmMain.h"

#include "forms/macro/frmMacro.h"
#include "forms/notepad/frmQuests.h"
#include "forms/pcinfo/frmInfo.h"
#include "platform/api/notify_icon.h"
#include "platform/api/screen.h"
#include "forms/reference/frmComandos.h"
#include "forms/reference/frmCreditos.h"
#include "forms/reference/frmMapa.h"
#include "forms/reference/frmNPC.h"
#include "forms/reference/frmNPC_hostiles.h"
#include "forms/reference/frmObjetos.h"
#include "forms/reference/frmReglamento.h"
#include "runtime/app.h"
#include "runtime/look.h"
#include "forms/menu/frmCargar.h"
#include "forms/stopwatch/frmContador.h"

namespace gt {

// Registers the way home, so that a window such as frmMacro can call returnHome on closing without
// knowing this class. The callback captures only the app, not this form, and goes through
// show<frmMain>.
frmMain::frmMain(App& app) : Form(app, Design()) {
    app.setReturnHome([&app] { app.show<frmMain>(); });
    app.setHomeWindow(this);
}

// Two columns of buttons, 240 twips apart from the top; each button's lower
// edge overlaps the next row by 15 twips.
const FormDesign& frmMain::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "frmMain", .caption = std::string(" > Gm Tolvane < ~ ") + kWebSite + " ~ By Marnoc V 2.0", .clientWidth = 4305, .clientHeight = 2010, .backColor = look::kBlack, .hasIcon = true, .startPosition = StartPosition::Manual, .left = 0, .top = 0,
        .controls = {
            {.kind = ControlKind::Button, .name = "cmdComandos", .text = "Comandos Game Master", .left = 120, .top = 120, .width = 2055, .height = 255, .tabIndex = 1},
            {.kind = ControlKind::Button, .name = "cmdMapa", .text = "Mapa", .left = 2160, .top = 120, .width = 2055, .height = 255, .tabIndex = 2},
            {.kind = ControlKind::Button, .name = "cmdNpc", .text = "Listado de NPC Comunes", .left = 120, .top = 360, .width = 2055, .height = 255, .tabIndex = 3},
            {.kind = ControlKind::Button, .name = "cmdReglamento", .text = "Reglamento", .left = 2160, .top = 360, .width = 2055, .height = 255, .tabIndex = 4},
            {.kind = ControlKind::Button, .name = "cmdNpsHost", .text = "Listado de NPC Hostiles", .left = 120, .top = 600, .width = 2055, .height = 255, .tabIndex = 5},
            {.kind = ControlKind::Button, .name = "cmdSystray", .text = "Systray", .left = 2160, .top = 600, .width = 2055, .height = 255, .tabIndex = 6},
            {.kind = ControlKind::Button, .name = "cmdObj", .text = "Lista de Objetos", .left = 120, .top = 840, .width = 2055, .height = 255, .tabIndex = 7},
            {.kind = ControlKind::Button, .name = "cmdCreditos", .text = "Creditos", .left = 2160, .top = 840, .width = 2055, .height = 255, .tabIndex = 8},
            {.kind = ControlKind::Button, .name = "cmdContador", .text = "Contador para Torneos", .left = 120, .top = 1080, .width = 2055, .height = 255, .tabIndex = 9},
            {.kind = ControlKind::Button, .name = "cmdQuests", .text = "Quests y Torneos", .left = 2160, .top = 1080, .width = 2055, .height = 255, .tabIndex = 10},
            {.kind = ControlKind::Button, .name = "cmdMacro", .text = "Macro User / GM", .left = 120, .top = 1320, .width = 2055, .height = 255, .tabIndex = 11},
            {.kind = ControlKind::Button, .name = "cmdDatIp", .text = "Informacion de la PC", .left = 2160, .top = 1320, .width = 2055, .height = 255, .tabIndex = 12},
            {.kind = ControlKind::TextBox, .name = "txtInformacion", .left = 120, .top = 1680, .width = 4095, .height = 285, .tabIndex = 0, .backColor = look::kDarkGrey, .foreColor = look::kWhite, .multiLine = true, .readOnly = true},
        },
    };
    // clang-format on
    return d;
}

namespace {

// What each button writes in the help box as the pointer moves over it.
struct HelpRow {
    // Must equal a control name in Design() exactly: bindHandlers binds by it and description
    // compares against it.
    const char* button;
    const char* text;
};
// Serves both the pointer help and description, so a text changed here changes in both. The texts
// are literals, which lets the mouse-move handlers keep the bare pointer.
constexpr HelpRow kHelp[] = {
    {"cmdComandos", "Comandos de Game Master"},
    {"cmdMapa", "Mapa del Mundo, y un buscador."},
    {"cmdNpc", "Npc Comunes, porejemplo el monje, el comerciante,etc"},
    {"cmdReglamento", "Reglamento Actualizado"},
    {"cmdNpsHost", "Npc-Hostiles, que se pueden atacar..."},
    {"cmdSystray", "Agrega el programa a la barra de Tareas"},
    {"cmdObj", "Listado de objetos con el numero de c/u y su Nombre"},
    {"cmdCreditos", "Conectate con Nosotros"},
    {"cmdContador", "Sirve para contar en los torneo"},
    {"cmdQuests", "Anota los participantes en Torneos y Quests"},
    {"cmdMacro", "Macro que sirve para GMs y Users"},
    {"cmdDatIp", "Aqui podras ver la informacion de tu PC"},
};

}  // namespace

void frmMain::bindHandlers(HandlerTable& t) {
    t.on("Form", Event::Load, this, &frmMain::Form_Load);
    t.on("Form", Event::Unload, this, &frmMain::Form_Unload);
    t.on("Form", Event::MouseMove, this, &frmMain::Form_MouseMove);
    t.on("cmdComandos", Event::Click, this, &frmMain::cmdComandos_Click);
    t.on("cmdMapa", Event::Click, this, &frmMain::cmdMapa_Click);
    t.on("cmdNpc", Event::Click, this, &frmMain::cmdNpc_Click);
    t.on("cmdReglamento", Event::Click, this, &frmMain::cmdReglamento_Click);
    t.on("cmdNpsHost", Event::Click, this, &frmMain::cmdNpsHost_Click);
    t.on("cmdSystray", Event::Click, this, &frmMain::cmdSystray_Click);
    t.on("cmdObj", Event::Click, this, &frmMain::cmdObj_Click);
    t.on("cmdCreditos", Event::Click, this, &frmMain::cmdCreditos_Click);
    t.on("cmdContador", Event::Click, this, &frmMain::cmdContador_Click);
    t.on("cmdQuests", Event::Click, this, &frmMain::cmdQuests_Click);
    t.on("cmdMacro", Event::Click, this, &frmMain::cmdMacro_Click);
    t.on("cmdDatIp", Event::Click, this, &frmMain::cmdDatIp_Click);
    // <button>_MouseMove: each button writes its help text on every pointer
    // movement over it, also when the text is already there.
    for (const HelpRow& h : kHelp)
        t.on(h.button, Event::MouseMove, [this, text = h.text](const EventArgs&) { help(text); });
}

// `slot` is an index into the design's controls, not into kHelp, and is range-checked before the
// cast to an unsigned type. Slot 1 is cmdMapa and gives "Mapa del Mundo, y un buscador."; slot 12,
// the text box, matches no row and gives an empty string, as do -1 and 13.
std::string frmMain::description(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(design().controls.size())) return {};
    const std::string& name = design().controls[static_cast<std::size_t>(slot)].name;
    for (const HelpRow& h : kHelp)
        if (name == h.button) return h.text;
    return {};
}

void frmMain::help(const char* text) { ctrl("txtInformacion").setText(text); }

void frmMain::showForAnotherStart(App& app) {
    app.event([&app] {
        // While the splash is loaded nothing needs doing, since it opens the main menu itself when
        // its bar is full.
        if (!app.started() || app.form<frmCargar>().loaded()) return;
        app.show<frmMain>();
    });
}

void frmMain::Form_Load() {
    // Register the icon first; the runtime then makes the window visible.
    nid_ = makeNotifyIconData(hWnd(), hIcon());
    // A fresh load starts out not hidden, whatever the flag held when the window was last
    // unloaded.
    hiddenToIcon_ = false;
    NotifyIcon* icon = app().services().notifyIcon;
    // Stays false when there is no icon service or the add fails; Form_Unload then has nothing to
    // delete and cmdSystray_Click refuses to hide.
    iconShown_ = icon && icon->ShellNotifyIcon(NotifyMessage::Add, nid_);
}

void frmMain::Form_Unload() {
    // Take the icon away with the window it belongs to, so no dead icon is
    // left behind; the next load adds a fresh one.
    if (iconShown_) {
        if (NotifyIcon* icon = app().services().notifyIcon) icon->ShellNotifyIcon(NotifyMessage::Delete, nid_);
        // Cleared whatever the delete returned, so iconIsWayBack no longer counts on this icon.
        iconShown_ = false;
    }
}

void frmMain::Form_MouseMove(const EventArgs& a) {
    // Icon events arrive here as pointer movements (see notify_icon.h).
    const double tpp = app().services().screen ? app().services().screen->TwipsPerPixelX() : 15;
    // A double click on the icon brings the window back. hiddenToIcon_ is not reset here;
    // areaChanged drops it once it finds the window visible.
    if (notifyCodeFromTwips(a.x, tpp) == static_cast<std::int32_t>(icon_event::kLButtonDblClk)) Show();
    help("By Marnoc");
}

// The handlers in this run leave the menu open beside the new window; Contador and Macro, below,
// do not.
void frmMain::cmdComandos_Click() { app().show<frmComandos>(); }
void frmMain::cmdMapa_Click() { app().show<frmMapa>(); }
void frmMain::cmdNpc_Click() { app().show<frmNPC>(); }
void frmMain::cmdReglamento_Click() { app().show<frmReglamento>(); }
void frmMain::cmdNpsHost_Click() { app().show<frmNPC_hostiles>(); }
void frmMain::cmdObj_Click() { app().show<frmObjetos>(); }
void frmMain::cmdCreditos_Click() { app().show<frmCreditos>(); }
void frmMain::cmdQuests_Click() { app().show<frmQuests>(); }
void frmMain::cmdDatIp_Click() { app().show<frmInfo>(); }

// Unloads the menu instead of hiding it, so Form_Unload runs and the icon goes too.
void frmMain::cmdContador_Click() {
    app().show<frmContador>();
    Unload();
}

// The menu stays loaded behind the macro window, icon included. With the flag false, areaChanged
// does not bring it up while the macro window is in use.
void frmMain::cmdMacro_Click() {
    app().show<frmMacro>();
    Hide();
    hiddenToIcon_ = false;  // the macro window's close is its way back
}

// The area is asked anew at each call, because an icon that was added successfully is of no use
// once the area holding it has gone.
bool frmMain::iconIsWayBack() const {
    const NotifyIcon* icon = app().services().notifyIcon;
    return iconShown_ && icon && icon->areaPresent();
}

void frmMain::cmdSystray_Click() {
    // Without an icon on screen there would be no way back to a hidden main
    // window.
    if (!iconIsWayBack()) {
        help(kNoTrayText);
        return;
    }
    Hide();
    // Set only on this path, after the check above has passed, so areaChanged can tell this hiding
    // from the one in cmdMacro_Click.
    hiddenToIcon_ = true;
}

// First drops a stale flag, as after a double click on the icon, then rescues a window whose icon
// is gone. Hidden by Systray with the area lost, it is shown again; hidden by Macro, it stays
// hidden.
void frmMain::areaChanged() {
    if (!loaded() || visible()) hiddenToIcon_ = false;
    if (hiddenToIcon_ && !iconIsWayBack()) {
        // Cleared before Show, so that a further call finds nothing left to rescue.
        hiddenToIcon_ = false;
        Show();
    }
}

}  // namespace gt

#include "windows/menu/frmMain.h"

#include "windows/macro/frmMacro.h"
#include "windows/notepad/frmQuests.h"
#include "windows/pcinfo/frmInfo.h"
#include "platform/api/notify_icon.h"
#include "platform/api/screen.h"
#include "windows/reference/frmComandos.h"
#include "windows/reference/frmCreditos.h"
#include "windows/reference/frmMapa.h"
#include "windows/reference/frmNPC.h"
#include "windows/reference/frmNPC_hostiles.h"
#include "windows/reference/frmObjetos.h"
#include "windows/reference/frmReglamento.h"
#include "runtime/app.h"
#include "windows/menu/frmCargar.h"
#include "windows/stopwatch/frmContador.h"

namespace gt {

frmMain::frmMain(App& app) : Form(app) {
    app.setReturnHome([&app] { app.show<frmMain>(); });
}

namespace {

struct ButtonRow {
    const char* name;
    const char* caption;
    int left, top, tabIndex;
    const char* helpText;
};

// Two columns of buttons, 240 twips apart from the top; each button's lower
// edge overlaps the next row by 15 twips.
constexpr ButtonRow kButtons[] = {
    {"cmdComandos", "Comandos Game Master", 120, 120, 1, "Comandos de Game Master"},
    {"cmdMapa", "Mapa", 2160, 120, 2, "Mapa del Mundo, y un buscador."},
    {"cmdNpc", "Listado de NPC Comunes", 120, 360, 3,
     "Npc Comunes, porejemplo el monje, el comerciante,etc"},
    {"cmdReglamento", "Reglamento", 2160, 360, 4, "Reglamento Actualizado"},
    {"cmdNpsHost", "Listado de NPC Hostiles", 120, 600, 5, "Npc-Hostiles, que se pueden atacar..."},
    {"cmdSystray", "Systray", 2160, 600, 6, "Agrega el programa a la barra de Tareas"},
    {"cmdObj", "Lista de Objetos", 120, 840, 7,
     "Listado de objetos con el numero de c/u y su Nombre"},
    {"cmdCreditos", "Creditos", 2160, 840, 8, "Conectate con Nosotros"},
    {"cmdContador", "Contador para Torneos", 120, 1080, 9, "Sirve para contar en los torneo"},
    {"cmdQuests", "Quests y Torneos", 2160, 1080, 10, "Anota los participantes en Torneos y Quests"},
    {"cmdMacro", "Macro User / GM", 120, 1320, 11, "Macro que sirve para GMs y Users"},
    {"cmdDatIp", "Informacion de la PC", 2160, 1320, 12, "Aqui podras ver la informacion de tu PC"},
};

}  // namespace

const FormDesign& frmMain::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmMain";
        f.caption = std::string(" > Gm Tolvane < ~ ") + kWebSite + " ~ By Marnoc V 2.0";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 4305;
        f.clientHeight = 2010;
        f.backColor = 0x00000000;
        f.hasIcon = true;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::Manual;
        f.left = 0;
        f.top = 0;
        for (const ButtonRow& b : kButtons) {
            ControlDesign c;
            c.kind = ControlKind::Button;
            c.name = b.name;
            c.text = b.caption;
            c.left = b.left, c.top = b.top, c.width = 2055, c.height = 255;
            c.tabIndex = b.tabIndex;
            f.controls.push_back(c);
        }
        ControlDesign t;
        t.kind = ControlKind::TextBox;
        t.name = "txtInformacion";
        t.left = 120, t.top = 1680, t.width = 4095, t.height = 285;
        t.multiLine = true;
        t.readOnly = true;
        t.backColor = 0x00404040;
        t.foreColor = 0x00FFFFFF;
        t.tabIndex = 0;
        f.controls.push_back(t);
        return f;
    }();
    return d;
}

const FormDesign& frmMain::design() const { return Design(); }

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
    for (const ButtonRow& b : kButtons)
        t.on(b.name, Event::MouseMove, [this, text = b.helpText](const EventArgs&) { help(text); });
}

void frmMain::help(const char* text) { ctrl("txtInformacion").setText(text); }

void frmMain::showForAnotherStart(App& app) {
    app.event([&app] {
        if (!app.started() || app.form<frmCargar>().loaded()) return;
        app.show<frmMain>();
    });
}

void frmMain::Form_Load() {
    // Register the icon first; the runtime then makes the window visible.
    nid_ = makeNotifyIconData(hWnd(), hIcon());
    NotifyIcon* icon = app().services().notifyIcon;
    iconShown_ = icon && icon->ShellNotifyIcon(NotifyMessage::Add, nid_);
}

void frmMain::Form_Unload() {
    // Take the icon away with the window it belongs to, so no dead icon is
    // left behind; the next load adds a fresh one.
    if (iconShown_) {
        if (NotifyIcon* icon = app().services().notifyIcon)
            icon->ShellNotifyIcon(NotifyMessage::Delete, nid_);
        iconShown_ = false;
    }
}

void frmMain::Form_MouseMove(const EventArgs& a) {
    // Icon events arrive here as pointer movements (see notify_icon.h).
    const double tpp = app().services().screen ? app().services().screen->TwipsPerPixelX() : 15;
    if (notifyCodeFromTwips(a.x, tpp) == static_cast<std::int32_t>(icon_event::kLButtonDblClk)) Show();
    help("By Marnoc");
}

void frmMain::cmdComandos_Click() { app().show<frmComandos>(); }
void frmMain::cmdMapa_Click() { app().show<frmMapa>(); }
void frmMain::cmdNpc_Click() { app().show<frmNPC>(); }
void frmMain::cmdReglamento_Click() { app().show<frmReglamento>(); }
void frmMain::cmdNpsHost_Click() { app().show<frmNPC_hostiles>(); }
void frmMain::cmdObj_Click() { app().show<frmObjetos>(); }
void frmMain::cmdCreditos_Click() { app().show<frmCreditos>(); }
void frmMain::cmdQuests_Click() { app().show<frmQuests>(); }
void frmMain::cmdDatIp_Click() { app().show<frmInfo>(); }

void frmMain::cmdContador_Click() {
    app().show<frmContador>();
    Unload();
}

void frmMain::cmdMacro_Click() {
    app().show<frmMacro>();
    Hide();
}

void frmMain::cmdSystray_Click() {
    // Without an icon there would be no way back to a hidden main window.
    if (!iconShown_) {
        help(kNoTrayText);
        return;
    }
    Hide();
}

}  // namespace gt

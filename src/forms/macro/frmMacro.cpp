#include "forms/macro/frmMacro.h"

#include <charconv>
#include <cstdint>

#include "forms/macro/frmMacroGM.h"
#include "forms/macro/frmMacroUsuario.h"
#include "platform/api/cursor.h"
#include "platform/api/key_injector.h"
#include "platform/api/message_box.h"
#include "runtime/app.h"
#include "runtime/look.h"

namespace gt {

namespace {

std::string decimal(std::int32_t v) {
    char buf[12];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

const FormDesign& frmMacro::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "frmMacro", .caption = "Macro Usuarios / GM", .clientWidth = 3300, .clientHeight = 1815,
        .controls = {
            {.kind = ControlKind::Button, .name = "Command2", .text = "Usuarios", .left = 120, .top = 120, .width = 1215, .height = 255, .tabIndex = 7},
            {.kind = ControlKind::Button, .name = "Command1", .text = "Game Master", .left = 120, .top = 600, .width = 1215, .height = 255, .tabIndex = 6},
            {.kind = ControlKind::Label, .name = "Label3", .text = "Estado:", .left = 1920, .top = 120, .width = 1215, .height = 255, .tabIndex = 9},
            {.kind = ControlKind::TextBox, .name = "Status", .text = "Usuarios", .left = 1920, .top = 360, .width = 1215, .height = 285, .tabIndex = 8, .backColor = look::kGrey, .foreColor = look::kWhite},
            {.kind = ControlKind::Button, .name = "Command3", .text = "Teclas", .left = 1920, .top = 720, .width = 1215, .height = 255, .tabIndex = 5},
            // A bracket from the right ends of the profile buttons to the
            // Status box: x1, y1, x2, y2.
            {.kind = ControlKind::Line, .name = "Line1", .left = 1200, .top = 240, .width = 1560, .height = 240},
            {.kind = ControlKind::Line, .name = "Line2", .left = 1200, .top = 720, .width = 1560, .height = 720},
            {.kind = ControlKind::Line, .name = "Line3", .left = 1560, .top = 240, .width = 1560, .height = 720},
            {.kind = ControlKind::Line, .name = "Line4", .left = 1560, .top = 480, .width = 1920, .height = 480},
            {.kind = ControlKind::Frame, .name = "Frame1", .text = "Mouse", .left = 0, .top = 960, .width = 3255, .height = 735, .tabIndex = 0},
            {.kind = ControlKind::Label, .name = "Label1", .index = 0, .text = "X:", .left = 120, .top = 360, .width = 735, .height = 255, .tabIndex = 4, .container = "Frame1"},
            {.kind = ControlKind::TextBox, .name = "MouseX", .left = 360, .top = 360, .width = 975, .height = 285, .tabIndex = 1, .backColor = look::kGrey, .foreColor = look::kWhite, .container = "Frame1"},
            {.kind = ControlKind::Label, .name = "Label1", .index = 1, .text = "Y:", .left = 1800, .top = 360, .width = 735, .height = 255, .tabIndex = 3, .container = "Frame1"},
            {.kind = ControlKind::TextBox, .name = "MouseY", .left = 2040, .top = 360, .width = 975, .height = 285, .tabIndex = 2, .backColor = look::kGrey, .foreColor = look::kWhite, .container = "Frame1"},
            // Between two key events every key reads as held or as up, so the
            // poll can fire nothing: it waits for key input where the platform
            // reports it. The cursor display likewise waits for the pointer.
            {.kind = ControlKind::Timer, .name = "Timer1", .interval = 1, .wakeOn = InputKind::Keys},
            {.kind = ControlKind::Timer, .name = "Timer2", .interval = 1000},
            {.kind = ControlKind::Timer, .name = "Timer3", .interval = 5, .wakeOn = InputKind::Pointer},
        },
    };
    // clang-format on
    return d;
}

frmMacro::frmMacro(App& app) : Form(app, Design()), dispatcher_(app.services()) {}

void frmMacro::bindHandlers(HandlerTable& t) {
    t.on("Form", Event::Load, this, &frmMacro::Form_Load);
    t.on("Form", Event::Unload, this, &frmMacro::Form_Unload);
    t.on("Command1", Event::Click, this, &frmMacro::Command1_Click);
    t.on("Command2", Event::Click, this, &frmMacro::Command2_Click);
    t.on("Command3", Event::Click, this, &frmMacro::Command3_Click);
    t.on("Timer1", Event::Timer, this, &frmMacro::Timer1_Timer);
    t.on("Timer2", Event::Timer, this, &frmMacro::Timer2_Timer);
    t.on("Timer3", Event::Timer, this, &frmMacro::Timer3_Timer);
}

std::string frmMacro::description(int slot) const {
    const FormDesign& d = design();
    if (!loaded() || slot < 0 || slot >= static_cast<int>(d.controls.size())) return {};
    const std::string& name = d.controls[static_cast<std::size_t>(slot)].name;
    if (name != "Command1" && name != "Command2" && name != "Command3") return {};
    const auto& c = controls();
    return c[static_cast<std::size_t>(d.slotOf("Label3"))]->text() + " " +
           c[static_cast<std::size_t>(d.slotOf("Status"))]->text();
}

void frmMacro::Form_Load() {
    // What the keys need in order to be typed stays ready while the window
    // is open: a game may read the keys of a command seconds late.
    if (KeyInjector* injector = app().services().injector) injector->keepBindings(true);
    // Where the desktop cannot give the macro what it needs, the window says
    // so where the user looks, in its frame's caption; the profile stays.
    if (const char* problem = app().services().macroInputProblem) ctrl("Frame1").setText(problem);
}

// The profile is whatever the Status box holds right now: the buttons write
// it and the user may type into it.
const std::string& frmMacro::statusText() {
    static const int slot = Design().slotOf("Status");
    return at(slot).text();
}

void frmMacro::Command1_Click() { ctrl("Status").setText(std::string(macro::kProfileGameMaster)); }

void frmMacro::Command2_Click() { ctrl("Status").setText(std::string(macro::kProfileUsuarios)); }

void frmMacro::Command3_Click() {
    if (statusText() == macro::kProfileUsuarios) app().show<frmMacroUsuario>();
    if (statusText() == macro::kProfileGameMaster) app().show<frmMacroGM>();
}

void frmMacro::Timer1_Timer() {
    dispatcher_.PollTick(statusText());
    tellIfRefused();
    if (!loaded()) return;
    // The switches change only here. With both off a repeat tick types
    // nothing, so it is not woken for; it stays on its grid all the same.
    static const int repeat = Design().slotOf("Timer2");
    at(repeat).setHeld(!dispatcher_.AutoOcultar && !dispatcher_.AutoPegar);
}

void frmMacro::Timer2_Timer() {
    dispatcher_.RepeatTick(statusText());
    tellIfRefused();
}

// Keys the system would not pass on to the game go unseen by the user
// otherwise: say so once for each game process. The command is not typed
// again, and nothing else changes.
void frmMacro::tellIfRefused() {
    KeyInjector* injector = app().services().injector;
    if (!injector || !refused_.tell(injector->takeDelivery())) return;
    if (ModalMessage* box = app().services().messageBox) box->MsgBox(keys::kRefusedMessage, vbOKOnly, "Gm_tolvane");
}

// Cursor position in screen pixels, as plain decimal numbers.
void frmMacro::Timer3_Timer() {
    PointApi p;
    p.x = 0;
    p.y = 0;
    if (!app().services().cursor->GetCursorPos(p)) p = PointApi{};  // a failed query reads 0, 0
    ctrl("MouseX").setText(decimal(p.x));
    ctrl("MouseY").setText(decimal(p.y));
}

// Closing the macro window brings the main menu back; open legends stay.
void frmMacro::Form_Unload() {
    if (KeyInjector* injector = app().services().injector) injector->keepBindings(false);
    app().returnHome();
}

}  // namespace gt

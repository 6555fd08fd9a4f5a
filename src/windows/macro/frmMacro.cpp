#include "windows/macro/frmMacro.h"

#include <charconv>
#include <cstdint>

#include "windows/macro/frmMacroGM.h"
#include "windows/macro/frmMacroUsuario.h"
#include "platform/api/cursor.h"
#include "runtime/app.h"

namespace gt {

namespace {

ControlDesign control(ControlKind kind, const char* name, const char* text, int left, int top,
                      int width, int height, int tabIndex) {
    ControlDesign c;
    c.kind = kind;
    c.name = name;
    c.text = text;
    c.left = left, c.top = top, c.width = width, c.height = height;
    c.tabIndex = tabIndex;
    return c;
}

// The editable boxes: white on grey.
ControlDesign box(const char* name, const char* text, int left, int top, int width, int tabIndex) {
    ControlDesign c = control(ControlKind::TextBox, name, text, left, top, width, 285, tabIndex);
    c.backColor = 0x00808080;
    c.foreColor = 0x00FFFFFF;
    return c;
}

ControlDesign line(const char* name, int x1, int y1, int x2, int y2) {
    return control(ControlKind::Line, name, "", x1, y1, x2, y2, -1);
}

ControlDesign timer(const char* name, int intervalMs, InputKind wakeOn) {
    ControlDesign c = control(ControlKind::Timer, name, "", 0, 0, 0, 0, -1);
    c.interval = intervalMs;
    c.enabled = true;
    c.wakeOn = wakeOn;
    return c;
}

std::string decimal(std::int32_t v) {
    char buf[12];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

const FormDesign& frmMacro::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmMacro";
        f.caption = "Macro Usuarios / GM";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 3300;
        f.clientHeight = 1815;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        auto& c = f.controls;
        c.push_back(control(ControlKind::Button, "Command2", "Usuarios", 120, 120, 1215, 255, 7));
        c.push_back(control(ControlKind::Button, "Command1", "Game Master", 120, 600, 1215, 255, 6));
        c.push_back(control(ControlKind::Label, "Label3", "Estado:", 1920, 120, 1215, 255, 9));
        c.push_back(box("Status", "Usuarios", 1920, 360, 1215, 8));
        c.push_back(control(ControlKind::Button, "Command3", "Teclas", 1920, 720, 1215, 255, 5));
        // A bracket from the right ends of the profile buttons to the Status box.
        c.push_back(line("Line1", 1200, 240, 1560, 240));
        c.push_back(line("Line2", 1200, 720, 1560, 720));
        c.push_back(line("Line3", 1560, 240, 1560, 720));
        c.push_back(line("Line4", 1560, 480, 1920, 480));
        c.push_back(control(ControlKind::Frame, "Frame1", "Mouse", 0, 960, 3255, 735, 0));
        ControlDesign x = control(ControlKind::Label, "Label1", "X:", 120, 360, 735, 255, 4);
        x.index = 0;
        x.container = "Frame1";
        c.push_back(x);
        ControlDesign mx = box("MouseX", "", 360, 360, 975, 1);
        mx.container = "Frame1";
        c.push_back(mx);
        ControlDesign y = control(ControlKind::Label, "Label1", "Y:", 1800, 360, 735, 255, 3);
        y.index = 1;
        y.container = "Frame1";
        c.push_back(y);
        ControlDesign my = box("MouseY", "", 2040, 360, 975, 2);
        my.container = "Frame1";
        c.push_back(my);
        // Between two key events every key reads as held or as up, so the
        // poll can fire nothing: it waits for key input where the platform
        // reports it. The cursor display likewise waits for the pointer.
        c.push_back(timer("Timer1", 1, InputKind::Keys));
        c.push_back(timer("Timer2", 1000, InputKind::Nothing));
        c.push_back(timer("Timer3", 5, InputKind::Pointer));
        return f;
    }();
    return d;
}

const FormDesign& frmMacro::design() const { return Design(); }

frmMacro::frmMacro(App& app)
    : Form(app),
      dispatcher_(app.services()) {}

void frmMacro::bindHandlers(HandlerTable& t) {
    t.on("Command1", Event::Click, this, &frmMacro::Command1_Click);
    t.on("Command2", Event::Click, this, &frmMacro::Command2_Click);
    t.on("Command3", Event::Click, this, &frmMacro::Command3_Click);
    t.on("Timer1", Event::Timer, this, &frmMacro::Timer1_Timer);
    t.on("Timer2", Event::Timer, this, &frmMacro::Timer2_Timer);
    t.on("Timer3", Event::Timer, this, &frmMacro::Timer3_Timer);
    t.on("Form", Event::Load, this, &frmMacro::Form_Load);
    t.on("Form", Event::Unload, this, &frmMacro::Form_Unload);
}

void frmMacro::Form_Load() {
    // Where the desktop cannot give the macro what it needs, the window says
    // so where the user looks, in its frame's caption; the profile stays.
    if (const char* problem = app().services().macroInputProblem)
        ctrl("Frame1").setText(problem);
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
    // The switches change only here. With both off a repeat tick types
    // nothing, so it is not woken for; it stays on its grid all the same.
    static const int repeat = Design().slotOf("Timer2");
    if (loaded()) at(repeat).setHeld(!dispatcher_.AutoOcultar && !dispatcher_.AutoPegar);
}

void frmMacro::Timer2_Timer() { dispatcher_.RepeatTick(statusText()); }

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
void frmMacro::Form_Unload() { app().returnHome(); }

}  // namespace gt

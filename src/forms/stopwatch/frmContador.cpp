#include "forms/stopwatch/frmContador.h"

#include <charconv>
#include <string>

#include "platform/api/message_box.h"
#include "platform/api/top_most.h"
#include "runtime/app.h"
#include "runtime/look.h"

namespace gt {

namespace {

// A counter's text is always a whole decimal number written by this window.
long long number(const Control& c) {
    long long n = 0;
    const std::string& t = c.text();
    std::from_chars(t.data(), t.data() + t.size(), n);
    return n;
}

}  // namespace

const FormDesign& frmContador::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "frmContador", .caption = "Contador", .clientWidth = 1830, .clientHeight = 1455, .backColor = look::kBlack,
        .controls = {
            {.kind = ControlKind::Label, .name = "MiliSegundos", .text = "00", .left = 120, .top = 120, .width = 255, .height = 255, .tabIndex = 8, .foreColor = look::kWhite, .transparent = true},
            {.kind = ControlKind::Label, .name = "Label1", .index = 0, .text = ":", .left = 360, .top = 120, .width = 135, .height = 255, .tabIndex = 6, .backColor = look::kBlack, .foreColor = look::kWhite},
            {.kind = ControlKind::Label, .name = "Segundos", .text = "00", .left = 480, .top = 120, .width = 255, .height = 255, .tabIndex = 7, .foreColor = look::kWhite, .transparent = true},
            {.kind = ControlKind::Label, .name = "Label1", .index = 1, .text = ":", .left = 720, .top = 120, .width = 135, .height = 255, .tabIndex = 4, .backColor = look::kBlack, .foreColor = look::kWhite},
            {.kind = ControlKind::Label, .name = "Minutos", .text = "00", .left = 840, .top = 120, .width = 255, .height = 255, .tabIndex = 5, .foreColor = look::kWhite, .transparent = true},
            {.kind = ControlKind::Label, .name = "Label2", .text = ":", .left = 1080, .top = 120, .width = 135, .height = 255, .tabIndex = 3, .backColor = look::kBlack, .foreColor = look::kWhite},
            {.kind = ControlKind::Label, .name = "Horas", .text = "00", .left = 1200, .top = 120, .width = 255, .height = 255, .tabIndex = 2, .foreColor = look::kWhite, .transparent = true},
            {.kind = ControlKind::Button, .name = "Command1", .text = "Comenzar", .left = 120, .top = 360, .width = 855, .height = 375, .tabIndex = 1},
            {.kind = ControlKind::Button, .name = "Command2", .text = "Stop", .left = 960, .top = 360, .width = 735, .height = 375, .tabIndex = 9},
            {.kind = ControlKind::Button, .name = "Command3", .text = "Restartear", .left = 120, .top = 720, .width = 1575, .height = 375, .tabIndex = 10},
            {.kind = ControlKind::CheckBox, .name = "Check1", .text = "Siempre Visible", .left = 240, .top = 1200, .width = 1455, .height = 255, .tabIndex = 0, .backColor = look::kBlack, .foreColor = look::kWhite},
            {.kind = ControlKind::Timer, .name = "Timer1", .interval = 1000, .enabled = false},
        },
    };
    // clang-format on
    return d;
}

void frmContador::bindHandlers(HandlerTable& t) {
    t.on("Form", Event::Load, this, &frmContador::Form_Load);
    t.on("Form", Event::Unload, this, &frmContador::Form_Unload);
    t.on("Command1", Event::Click, this, &frmContador::Command1_Click);
    t.on("Command2", Event::Click, this, &frmContador::Command2_Click);
    t.on("Command3", Event::Click, this, &frmContador::Command3_Click);
    t.on("Check1", Event::Click, this, &frmContador::Check1_Click);
    t.on("Timer1", Event::Timer, this, &frmContador::Timer1_Timer);
}

void frmContador::resetCounters() {
    ctrl("MiliSegundos").setText("0");
    ctrl("Segundos").setText("0");
    ctrl("Minutos").setText("0");
    ctrl("Horas").setText("0");
}

// The design-time "00" is replaced before the window is first seen.
void frmContador::Form_Load() { resetCounters(); }

void frmContador::Form_Unload() { app().returnHome(); }

void frmContador::Command1_Click() { ctrl("Timer1").setEnabled(true); }

void frmContador::Command2_Click() {
    // The timer goes off first, so no tick changes the counters behind the report.
    ctrl("Timer1").setEnabled(false);
    const std::string report = "Tiempo: " + ctrl("MiliSegundos").text() + " Segndos, " + ctrl("Segundos").text() +
                               " Minutos, " + ctrl("Minutos").text() + " Horas, " + ctrl("Horas").text() + " Dias.";
    app().services().messageBox->MsgBox(report, vbOKOnly, "Gm_tolvane");
}

void frmContador::Command3_Click() { resetCounters(); }

void frmContador::Check1_Click() {
    const float v = ctrl("Check1").value();
    if (v == 1.0f) app().services().topMost->setTopMost(hWnd(), true);
    else if (v == 0.0f) app().services().topMost->setTopMost(hWnd(), false);
    // 2 (grayed) leaves the stacking order alone.
}

// One tick is one second. At most one carry per tick, lowest first: so the
// minutes and hours counters show "60" for one tick and carry on the next.
// A tick that comes late (the program was held up) counts every second that
// passed, each with its own carry, in order: the count keeps to real time.
void frmContador::Timer1_Timer(const EventArgs& a) {
    Control& secondsLabel = ctrl("MiliSegundos");
    Control& minutesLabel = ctrl("Segundos");
    Control& hoursLabel = ctrl("Minutos");
    Control& daysLabel = ctrl("Horas");
    long long seconds = number(secondsLabel), minutes = number(minutesLabel);
    long long hours = number(hoursLabel), days = number(daysLabel);
    for (long long i = 0; i < a.periods; ++i) {
        ++seconds;
        if (seconds == 60) {
            seconds = 0;
            ++minutes;
        } else if (minutes == 60) {
            minutes = 0;
            ++hours;
        } else if (hours == 60) {
            hours = 0;
            ++days;
        }
    }
    secondsLabel.setText(std::to_string(seconds));
    minutesLabel.setText(std::to_string(minutes));
    hoursLabel.setText(std::to_string(hours));
    daysLabel.setText(std::to_string(days));
}

}  // namespace gt

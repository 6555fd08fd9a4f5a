#include "windows/stopwatch/frmContador.h"

#include <charconv>
#include <string>

#include "platform/api/message_box.h"
#include "platform/api/top_most.h"
#include "runtime/app.h"

namespace gt {

namespace {

constexpr Color kWhite = 0x00FFFFFF;
constexpr Color kBlack = 0x00000000;

// A counter's text is always a whole decimal number written by this window.
long long number(const Control& c) {
    long long n = 0;
    const std::string& t = c.text();
    std::from_chars(t.data(), t.data() + t.size(), n);
    return n;
}

}  // namespace

const FormDesign& frmContador::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmContador";
        f.caption = "Contador";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 1830;
        f.clientHeight = 1455;
        f.backColor = kBlack;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;

        auto counter = [&f](const char* name, int left, int tab) {
            ControlDesign c;
            c.kind = ControlKind::Label;
            c.name = name;
            c.text = "00";
            c.left = left, c.top = 120, c.width = 255, c.height = 255;
            c.transparent = true;
            c.foreColor = kWhite;
            c.tabIndex = tab;
            f.controls.push_back(c);
        };
        auto colon = [&f](const char* name, int index, int left, int tab) {
            ControlDesign c;
            c.kind = ControlKind::Label;
            c.name = name;
            c.index = index;
            c.text = ":";
            c.left = left, c.top = 120, c.width = 135, c.height = 255;
            c.foreColor = kWhite;
            c.backColor = kBlack;
            c.tabIndex = tab;
            f.controls.push_back(c);
        };
        auto button = [&f](const char* name, const char* text, int left, int top, int width,
                           int tab) {
            ControlDesign c;
            c.kind = ControlKind::Button;
            c.name = name;
            c.text = text;
            c.left = left, c.top = top, c.width = width, c.height = 375;
            c.tabIndex = tab;
            f.controls.push_back(c);
        };

        counter("MiliSegundos", 120, 8);
        colon("Label1", 0, 360, 6);
        counter("Segundos", 480, 7);
        colon("Label1", 1, 720, 4);
        counter("Minutos", 840, 5);
        colon("Label2", -1, 1080, 3);
        counter("Horas", 1200, 2);
        button("Command1", "Comenzar", 120, 360, 855, 1);
        button("Command2", "Stop", 960, 360, 735, 9);
        button("Command3", "Restartear", 120, 720, 1575, 10);

        ControlDesign check;
        check.kind = ControlKind::CheckBox;
        check.name = "Check1";
        check.text = "Siempre Visible";
        check.left = 240, check.top = 1200, check.width = 1455, check.height = 255;
        check.foreColor = kWhite;
        check.backColor = kBlack;
        check.tabIndex = 0;
        check.checkValue = 0;
        f.controls.push_back(check);

        ControlDesign timer;
        timer.kind = ControlKind::Timer;
        timer.name = "Timer1";
        timer.interval = 1000;
        timer.enabled = false;
        f.controls.push_back(timer);
        return f;
    }();
    return d;
}

const FormDesign& frmContador::design() const { return Design(); }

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
    const std::string report = "Tiempo: " + ctrl("MiliSegundos").text() + " Segndos, " +
                               ctrl("Segundos").text() + " Minutos, " + ctrl("Minutos").text() +
                               " Horas, " + ctrl("Horas").text() + " Dias.";
    app().services().messageBox->MsgBox(report, vbOKOnly, "Gm_tolvane");
}

void frmContador::Command3_Click() { resetCounters(); }

void frmContador::Check1_Click() {
    const float v = ctrl("Check1").value();
    if (v == 1.0f)
        app().services().topMost->setTopMost(hWnd(), true);
    else if (v == 0.0f)
        app().services().topMost->setTopMost(hWnd(), false);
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

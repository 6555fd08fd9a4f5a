#include "windows/pcinfo/frmInfo.h"

#include "platform/api/host_info.h"
#include "windows/pcinfo/local_address.h"
#include "runtime/app.h"

namespace gt {

namespace {
constexpr Color kWhite = 0x00FFFFFF;
constexpr Color kBlack = 0x00000000;
constexpr Color kDarkGrey = 0x00404040;
}  // namespace

const FormDesign& frmInfo::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmInfo";
        f.caption = "Informacion de tu PC";
        f.border = BorderKind::FixedToolWindow;
        f.clientWidth = 4755;
        f.clientHeight = 1170;
        f.backColor = kBlack;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;

        auto caption = [&f](int index, const char* text, int top, int tab) {
            ControlDesign c;
            c.kind = ControlKind::Label;
            c.name = "Label1";
            c.index = index;
            c.text = text;
            c.left = 120, c.top = top, c.width = 1695, c.height = 255;
            c.foreColor = kWhite;
            c.backColor = kBlack;
            c.fontName = "Arial";
            c.fontSize = 8.25;
            c.tabIndex = tab;
            f.controls.push_back(c);
        };
        auto box = [&f](const char* name, int top, int tab) {
            ControlDesign c;
            c.kind = ControlKind::TextBox;
            c.name = name;
            c.text = "Loading...";
            c.left = 1920, c.top = top, c.width = 2775, c.height = 285;
            c.readOnly = true;
            c.foreColor = kWhite;
            c.backColor = kDarkGrey;
            c.tabIndex = tab;
            f.controls.push_back(c);
        };
        caption(0, "Nombre Local de tu PC", 120, 3);
        box("txtNombre", 120, 2);
        caption(1, "IP Local de tu PC", 480, 4);
        box("txtIP", 480, 1);

        ControlDesign note;
        note.kind = ControlKind::Label;
        note.name = "Label4";
        note.index = 1;
        note.text = "Los Datos son correspondientes a los de tu PC";
        note.left = 480, note.top = 840, note.width = 3855, note.height = 255;
        note.alignment = Alignment::Center;
        note.foreColor = kWhite;
        note.backColor = kBlack;
        note.tabIndex = 0;
        f.controls.push_back(note);

        ControlDesign timer;
        timer.kind = ControlKind::Timer;
        timer.name = "Timer1";
        timer.interval = 500;
        timer.enabled = true;
        f.controls.push_back(timer);
        // The host queries are the HostInfo service (the design's Winsock1).
        return f;
    }();
    return d;
}

const FormDesign& frmInfo::design() const { return Design(); }

void frmInfo::bindHandlers(HandlerTable& t) {
    t.on("Timer1", Event::Timer, this, &frmInfo::Timer1_Timer);
}

// Both boxes are rewritten on every tick; an unchanged value leaves the box
// (and a selection in it) alone. A failing query ends the tick there, leaving
// the boxes as they were.
void frmInfo::Timer1_Timer() {
    HostInfo& host = *app().services().hostInfo;
    const auto name = host.localHostName();
    if (!name) return;
    ctrl("txtNombre").setText(*name);
    const auto interfaces = host.ipv4Interfaces();
    if (!interfaces) return;
    ctrl("txtIP").setText(pcinfo::chooseLocalIpv4(*interfaces));
}

}  // namespace gt

#include "forms/pcinfo/frmInfo.h"

#include "platform/api/host_info.h"
#include "forms/pcinfo/local_address.h"
#include "runtime/app.h"
#include "runtime/look.h"

namespace gt {

// The host queries are the HostInfo service, asked at each tick.
const FormDesign& frmInfo::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "frmInfo", .caption = "Informacion de tu PC", .clientWidth = 4755, .clientHeight = 1170, .backColor = look::kBlack,
        .controls = {
            {.kind = ControlKind::Label, .name = "Label1", .index = 0, .text = "Nombre Local de tu PC", .left = 120, .top = 120, .width = 1695, .height = 255, .tabIndex = 3, .backColor = look::kBlack, .foreColor = look::kWhite, .fontName = look::kArial, .fontSize = look::kArialSize},
            {.kind = ControlKind::TextBox, .name = "txtNombre", .text = "Loading...", .left = 1920, .top = 120, .width = 2775, .height = 285, .tabIndex = 2, .backColor = look::kDarkGrey, .foreColor = look::kWhite, .readOnly = true},
            {.kind = ControlKind::Label, .name = "Label1", .index = 1, .text = "IP Local de tu PC", .left = 120, .top = 480, .width = 1695, .height = 255, .tabIndex = 4, .backColor = look::kBlack, .foreColor = look::kWhite, .fontName = look::kArial, .fontSize = look::kArialSize},
            {.kind = ControlKind::TextBox, .name = "txtIP", .text = "Loading...", .left = 1920, .top = 480, .width = 2775, .height = 285, .tabIndex = 1, .backColor = look::kDarkGrey, .foreColor = look::kWhite, .readOnly = true},
            {.kind = ControlKind::Label, .name = "Label4", .index = 1, .text = "Los Datos son correspondientes a los de tu PC", .left = 480, .top = 840, .width = 3855, .height = 255, .tabIndex = 0, .backColor = look::kBlack, .foreColor = look::kWhite, .alignment = Alignment::Center},
            {.kind = ControlKind::Timer, .name = "Timer1", .interval = 500},
        },
    };
    // clang-format on
    return d;
}

void frmInfo::bindHandlers(HandlerTable& t) { t.on("Timer1", Event::Timer, this, &frmInfo::Timer1_Timer); }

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

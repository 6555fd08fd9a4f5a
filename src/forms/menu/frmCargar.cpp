/*
 * Moves a progress bar on with each timer tick and, once it is full, unloads itself and opens the
 * main menu window.
 */
#include "forms/menu/frmCargar.h"

#include "runtime/app.h"
#include "forms/menu/frmMain.h"

namespace gt {

const FormDesign& frmCargar::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "frmCargar", .caption = "Cargando", .border = BorderKind::None, .clientWidth = 5850, .clientHeight = 3255, .hasIcon = true, .picture = "pictures/splash.jpg",
        .controls = {
            {.kind = ControlKind::ProgressBar, .name = "PB", .left = 2160, .top = 2280, .width = 3495, .height = 255},
            {.kind = ControlKind::Timer, .name = "Timer1", .interval = 1},
        },
    };
    // clang-format on
    return d;
}

void frmCargar::bindHandlers(HandlerTable& t) { t.on("Timer1", Event::Timer, this, &frmCargar::Timer1_Timer); }

void frmCargar::Timer1_Timer() {
    Control& pb = ctrl("PB");
    pb.setValue(pb.value() + 5.0f);
    // Exact comparison of floats works here because multiples of 5 carry no rounding error; a step
    // such as 0.1 could miss the maximum.
    if (pb.max() == pb.value()) {
        ctrl("Timer1").setEnabled(false);
        Unload();
        app().show<frmMain>();
    }
}

}  // namespace gt

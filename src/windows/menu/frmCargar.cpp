#include "windows/menu/frmCargar.h"

#include "runtime/app.h"
#include "windows/menu/frmMain.h"

namespace gt {

const FormDesign& frmCargar::Design() {
    static const FormDesign d = [] {
        FormDesign f;
        f.name = "frmCargar";
        f.caption = "Cargando";
        f.border = BorderKind::None;
        f.clientWidth = 5850;
        f.clientHeight = 3255;
        f.hasIcon = true;
        f.showInTaskbar = false;
        f.startPosition = StartPosition::WindowsDefault;
        f.picture = "pictures/splash.jpg";

        ControlDesign pb;
        pb.kind = ControlKind::ProgressBar;
        pb.name = "PB";
        pb.left = 2160, pb.top = 2280, pb.width = 3495, pb.height = 255;
        pb.min = 0, pb.max = 100, pb.value = 0;
        f.controls.push_back(pb);

        ControlDesign t;
        t.kind = ControlKind::Timer;
        t.name = "Timer1";
        t.interval = 1;
        t.enabled = true;
        f.controls.push_back(t);
        return f;
    }();
    return d;
}

const FormDesign& frmCargar::design() const { return Design(); }

void frmCargar::bindHandlers(HandlerTable& t) {
    t.on("Timer1", Event::Timer, this, &frmCargar::Timer1_Timer);
}

void frmCargar::Timer1_Timer() {
    Control& pb = ctrl("PB");
    pb.setValue(pb.value() + 5.0f);
    if (pb.max() == pb.value()) {
        ctrl("Timer1").setEnabled(false);
        Unload();
        app().show<frmMain>();
    }
}

}  // namespace gt

#include "forms/menu/tray_icon.h"

#include <cmath>
#include <limits>

#include "platform/api/screen.h"
#include "runtime/app.h"
#include "forms/menu/frmMain.h"
#include "base/twips.h"

namespace gt {

NotifyIconData makeNotifyIconData(std::uint64_t hWnd, std::uint64_t hIcon) {
    NotifyIconData d;
    d.hWnd = hWnd;
    d.uID = 0;
    d.hIcon = hIcon;
    d.tip = "Gm Tolvane";
    d.events = d.icon = d.hasTip = true;
    return d;
}

std::int32_t notifyCodeFromTwips(float xTwips, double twipsPerPixel) {
    if (!(twipsPerPixel > 0)) twipsPerPixel = 15;
    const double q = static_cast<double>(xTwips) / twipsPerPixel;
    // Banker's rounding, saturated to the 32-bit range.
    double r = std::floor(q);
    const double frac = q - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    if (!(r >= std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (r > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

void deliverNotifyIconEvent(App& app, std::uint32_t mouseEventCode) {
    frmMain& main = app.form<frmMain>();
    if (!main.loaded()) return;  // no live window behind this icon
    const double tpp = app.services().screen ? app.services().screen->TwipsPerPixelX() : 15;
    app.mouseMove(main, -1, 0, 0, pixelsToTwips(mouseEventCode & 0xFFFFu, tpp), 0);
}

void notificationAreaChanged(App& app) {
    app.event([&app] { app.form<frmMain>().areaChanged(); });
}

using namespace icon_event;

void IconActivations::activated(App& app) {
    const TimePoint now = app.clock().now();
    if (pending_ && now - firstAt_ <= interval_) {
        // The second click of a double-click: as the platform reports one.
        pending_ = false;
        paired_ = true;
        pairedAt_ = now;
        deliverNotifyIconEvent(app, kLButtonDblClk);
        deliverNotifyIconEvent(app, kLButtonUp);
        return;
    }
    pending_ = true;
    firstAt_ = now;
    paired_ = false;
    deliverNotifyIconEvent(app, kLButtonDown);
    deliverNotifyIconEvent(app, kLButtonUp);
}

void IconActivations::doubleClicked(App& app) {
    const TimePoint now = app.clock().now();
    pending_ = false;
    if (paired_ && now - pairedAt_ <= interval_) {
        paired_ = false;
        return;
    }
    paired_ = false;
    deliverNotifyIconEvent(app, kLButtonDblClk);
}

void IconActivations::otherButton(App& app, std::uint32_t downCode, std::uint32_t upCode) {
    pending_ = false;
    paired_ = false;
    deliverNotifyIconEvent(app, downCode);
    deliverNotifyIconEvent(app, upCode);
}

}  // namespace gt

#include "windows/menu/notify_icon.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/api/screen.h"
#include "runtime/app.h"
#include "windows/menu/frmMain.h"
#include "base/twips.h"

namespace gt {

namespace {
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
}  // namespace

std::array<std::uint8_t, NotifyIconData::kSize32> NotifyIconData::bytes32() const {
    std::array<std::uint8_t, kSize32> b{};
    put32(&b[0], cbSize);
    put32(&b[4], static_cast<std::uint32_t>(hWnd));
    put32(&b[8], uID);
    put32(&b[12], uFlags);
    put32(&b[16], uCallbackMessage);
    put32(&b[20], static_cast<std::uint32_t>(hIcon));
    std::memcpy(&b[24], szTip.data(), szTip.size());
    return b;
}

NotifyIconData makeNotifyIconData(std::uint64_t hWnd, std::uint64_t hIcon) {
    NotifyIconData d;
    d.cbSize = NotifyIconData::kSize32;
    d.hWnd = hWnd;
    d.uID = 0;
    d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    d.uCallbackMessage = WM_MOUSEMOVE_;
    d.hIcon = hIcon;
    static constexpr char kTip[] = "Gm Tolvane";
    d.szTip.fill(' ');
    std::memcpy(d.szTip.data(), kTip, sizeof kTip);  // with its NUL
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

namespace {
constexpr std::uint32_t kLButtonDown = 0x201, kLButtonUp = 0x202, kLButtonDblClk = 0x203;
}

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

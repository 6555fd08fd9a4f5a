#include "shell/notify_icon.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/screen.h"
#include "shell/app.h"
#include "shell/frmMain.h"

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

std::int32_t notifyCodeFromTwips(float xTwips, int twipsPerPixel) {
    if (twipsPerPixel <= 0) twipsPerPixel = 15;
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
    const int tpp = app.services().screen ? app.services().screen->TwipsPerPixelX() : 15;
    const float x = static_cast<float>((mouseEventCode & 0xFFFFu) * static_cast<std::uint32_t>(tpp));
    app.mouseMove(main, -1, 0, 0, x, 0);
}

}  // namespace gt

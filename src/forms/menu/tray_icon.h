// The notification-area icon of the main window: the record handed to the
// platform, and the decoding of the icon's mouse events.
//
// The record names the window's own mouse-movement message as the icon's
// callback, so an icon event reaches the main window as a pointer movement
// over its free area whose x coordinate (in pixels) is the mouse-event code.
// A front end hands such events to deliverNotifyIconEvent, never through the
// pointer's own path, so that no real pointer position can pass for one.
#pragma once

#include <cstdint>

#include "platform/api/notify_icon.h"
#include "runtime/clock.h"

namespace gt {

class App;

// The mouse-event codes an icon event carries: the numbers of the window
// messages for each button's press, release and double-click.
namespace icon_event {
constexpr std::uint32_t kLButtonDown = 0x201, kLButtonUp = 0x202, kLButtonDblClk = 0x203;
constexpr std::uint32_t kRButtonDown = 0x204, kRButtonUp = 0x205;
constexpr std::uint32_t kMButtonDown = 0x207, kMButtonUp = 0x208;
}  // namespace icon_event

// The record as the main window fills it at each load.
NotifyIconData makeNotifyIconData(std::uint64_t hWnd, std::uint64_t hIcon);

// Pointer x in twips back to the mouse-event code: divided by the twips per
// pixel and rounded to the nearest 32-bit integer, halves to even.
std::int32_t notifyCodeFromTwips(float xTwips, double twipsPerPixel);

// What a front end calls when the platform reports an icon event: delivers it
// to the main window as the pointer movement it stands for.
void deliverNotifyIconEvent(App& app, std::uint32_t mouseEventCode);

// What a front end calls when a notification area came or went: a main
// window hidden to an icon that no area shows any more comes back, as it
// would have no way back.
void notificationAreaChanged(App& app);

// For hosts that report a click on the icon as one "activation" and have no
// double-click of their own (StatusNotifierItem hosts: one Activate call per
// click). Every activation is the left button's press and release; a second
// one within the desktop's double-click interval of the first is the
// double-click. A single activation therefore never shows the window.
class IconActivations {
public:
    explicit IconActivations(Duration doubleClickInterval = std::chrono::milliseconds(400))
        : interval_(doubleClickInterval) {}
    void setDoubleClickInterval(Duration d) { interval_ = d; }

    // One left click as such a host reports it.
    void activated(App& app);
    // A host that tells double-clicks apart itself (XEmbed trays). Skipped
    // when the click pair it belongs to was already taken as one.
    void doubleClicked(App& app);
    // Any other button: delivered as its press and release; ends a pending pair.
    void otherButton(App& app, std::uint32_t downCode, std::uint32_t upCode);

private:
    Duration interval_;
    bool pending_ = false;  // one activation waits for its partner
    TimePoint firstAt_{};   // when it came
    bool paired_ = false;   // the last pair was delivered as a double-click
    TimePoint pairedAt_{};
};

}  // namespace gt

// The notification-area icon of the main window: the record handed to the
// platform, and the decoding of the icon's mouse events.
//
// The icon's callback message is the window's own mouse-movement message, so
// an icon event reaches the main window as a pointer movement over its free
// area whose x coordinate (in pixels) is the mouse-event code.
#pragma once

#include <cstdint>

#include "platform/notify_icon.h"

namespace gt {

class App;

// The record as the main window fills it at each load.
NotifyIconData makeNotifyIconData(std::uint64_t hWnd, std::uint64_t hIcon);

// Pointer x in twips back to the mouse-event code: divided by the twips per
// pixel and rounded to the nearest 32-bit integer, halves to even.
std::int32_t notifyCodeFromTwips(float xTwips, int twipsPerPixel);

// What a front end calls when the platform reports an icon event: delivers it
// to the main window as the pointer movement it stands for.
void deliverNotifyIconEvent(App& app, std::uint32_t mouseEventCode);

}  // namespace gt

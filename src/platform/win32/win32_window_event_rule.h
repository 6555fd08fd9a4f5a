// Which messages of a window of the program are events of its notification
// icon and which are pointer movements, and what each carries. Apart from
// the platform calls so that it can be checked anywhere.
#pragma once

#include <cstdint>

namespace gt::win32 {

// WM_MOUSEMOVE.
constexpr std::uint32_t kMouseMoveMessage = 0x0200;

// The message the icon's events come back with (WM_APP + 0x203). The record
// names the window's mouse-movement message; passing that to the shell would
// make an icon event look like a real pointer position (the two collide as
// soon as the window is wider than the event code, 515 pixels at 200 %), so
// the shell is given this message of our own instead and the renderer hands
// it to the core as the pointer movement the record stands for.
constexpr std::uint32_t kNotifyIconCallback = 0x8000 + 0x203;

struct WindowEvent {
    enum Kind { Other, Icon, Pointer } kind = Other;
    std::uint32_t code = 0;  // Icon: the code of the mouse message
    int x = 0, y = 0;        // Pointer: the client position in pixels
};

// `ownsIcon`: whether the window has a notification icon registered. An icon
// event carries the mouse message in the low word of lParam (the first-
// version record); a pointer movement carries signed x and y words (left of
// or above the window on another monitor they are negative).
inline WindowEvent decodeWindowEvent(std::uint32_t message, std::uintptr_t lParam, bool ownsIcon) {
    WindowEvent e;
    if (message == kNotifyIconCallback) {
        if (ownsIcon) {
            e.kind = WindowEvent::Icon;
            e.code = static_cast<std::uint32_t>(lParam & 0xFFFFu);
        }
    } else if (message == kMouseMoveMessage) {
        e.kind = WindowEvent::Pointer;
        e.x = static_cast<std::int16_t>(static_cast<std::uint16_t>(lParam & 0xFFFFu));
        e.y = static_cast<std::int16_t>(static_cast<std::uint16_t>((lParam >> 16) & 0xFFFFu));
    }
    return e;
}

}  // namespace gt::win32

// The notification-area icon ("system tray").
#pragma once

#include <cstdint>
#include <string>

namespace gt {

// One icon as the program asks for it. Each platform turns it into its own
// record.
struct NotifyIconData {
    std::uint64_t hWnd = 0;   // the window the icon belongs to
    std::uint32_t uID = 0;    // tells the window's icons apart
    std::uint64_t hIcon = 0;  // the picture: that window's icon
    std::string tip;          // shown while the pointer rests on the icon
    // Which of the parts above the icon takes; with `events`, the icon's
    // mouse events reach hWnd as pointer movements over its free area.
    bool events = false;
    bool icon = false;
    bool hasTip = false;
};

enum class NotifyMessage : std::uint32_t { Add = 0, Modify = 1, Delete = 2 };

class NotifyIcon {
public:
    virtual ~NotifyIcon() = default;
    // Passes the record to the platform; returns whether it accepted it. A
    // platform may keep an icon added while no notification area is there,
    // and show it when one comes (or comes back).
    virtual bool ShellNotifyIcon(NotifyMessage message, const NotifyIconData& data) = 0;
    // Whether a notification area is there now to show the icons kept. The
    // platform tells the core when this changes (notificationAreaChanged).
    virtual bool areaPresent() const { return true; }
};

}  // namespace gt

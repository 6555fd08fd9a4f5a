// The notification-area icon of Windows.
#pragma once

#include "platform/api/notify_icon.h"
#include "platform/win32/win32_window_event_rule.h"

#include <windows.h>

#include <vector>

namespace gt::win32 {

static_assert(kNotifyIconCallback == WM_APP + 0x203 && kMouseMoveMessage == WM_MOUSEMOVE,
              "the window messages the icon and the pointer come with");

// The notification-area icon through Shell_NotifyIconA with the first-version
// record. Icons added are remembered, also when the task bar was not there to
// take them, so that they can be added again when it starts or restarts
// ("TaskbarCreated"), and removed when the program ends. Their events come
// back as kNotifyIconCallback.
class Win32NotifyIcon final : public NotifyIcon {
public:
    ~Win32NotifyIcon() override;
    bool ShellNotifyIcon(NotifyMessage message, const NotifyIconData& data) override;
    // Whether the task bar took the icons when last asked.
    bool areaPresent() const override { return present_; }

    // After "TaskbarCreated": every icon still registered is added again.
    // Returns whether that changed areaPresent.
    bool readdAll();
    // Removes every icon still registered (the program is ending).
    void removeAll();
    // Whether `hwnd` owns a registered icon.
    bool owns(HWND hwnd) const;

private:
    std::vector<NotifyIconData> icons_;
    bool present_ = true;
};

}  // namespace gt::win32

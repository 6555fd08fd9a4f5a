// The services the Qt front end provides itself: the modal message box, the
// notification-area icon and the screen's twips per pixel.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "platform/api/message_box.h"
#include "platform/api/notify_icon.h"
#include "platform/api/screen.h"
#include "windows/menu/notify_icon.h"

class QSystemTrayIcon;

namespace gt {
class App;
}

namespace gt::qt {

class QtRenderer;

class QtMessageBox final : public ModalMessage {
public:
    // Where the keyboard goes back to when the box ends (App::focusAfterMessage).
    void attach(App& app, QtRenderer& r) {
        app_ = &app;
        renderer_ = &r;
    }
    // Application-modal; the event loop keeps running inside it, so the
    // timers of the other windows go on.
    int MsgBox(std::string_view prompt, int style, std::string_view title) override;

private:
    App* app_ = nullptr;
    QtRenderer* renderer_ = nullptr;
};

class QtScreen final : public Screen {
public:
    // 15 at 96 dpi, 12 at 120, 7.5 at 192: the factor the renderer converts
    // pointer positions with.
    double TwipsPerPixelX() override;
};

// QSystemTrayIcon behind the notification record. An icon event reaches the
// core as the mouse-event code it stands for (a double-click is 515). Qt
// reports every click of a StatusNotifierItem host as a Trigger and never a
// double-click; the core pairs them within the desktop's double-click time.
class QtNotifyIcon final : public QObject, public NotifyIcon {
public:
    QtNotifyIcon() = default;
    void attach(App& app, QtRenderer& r) {
        app_ = &app;
        renderer_ = &r;
    }
    ~QtNotifyIcon() override;
    // Refuses (false) when there is no notification area to put it in.
    bool ShellNotifyIcon(NotifyMessage message, const NotifyIconData& data) override;
    // Takes every icon away (at exit).
    void removeAll();
    int count() const { return static_cast<int>(icons_.size()); }

private:
    struct Entry {
        std::uint64_t hWnd;
        std::uint32_t uID;
        QSystemTrayIcon* icon;
    };
    void deliver(const std::function<void(App&)>& fn);

    App* app_ = nullptr;
    QtRenderer* renderer_ = nullptr;
    std::vector<Entry> icons_;
    IconActivations activations_;
};

}  // namespace gt::qt

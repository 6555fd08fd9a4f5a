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
#include "forms/menu/tray_icon.h"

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
//
// The icons follow the desktop's notification area: an icon added while
// there is none is kept and shown when one comes (an XEmbed tray taking its
// manager selection, a StatusNotifierWatcher on the session bus or a host
// registering with it), and every icon is made again for a new area (a
// panel restarted), since Qt puts an icon in the area there was when it was
// made. The core is told when an area comes or goes.
class QtNotifyIcon final : public QObject, public NotifyIcon {
    Q_OBJECT
public:
    QtNotifyIcon() = default;
    // After the toolkit has started: also starts following the area.
    void attach(App& app, QtRenderer& r);
    ~QtNotifyIcon() override;
    // Keeps every icon added, shown now or when an area comes.
    bool ShellNotifyIcon(NotifyMessage message, const NotifyIconData& data) override;
    bool areaPresent() const override { return present_; }

private slots:
    void onAreaSignal();

public:
    // Takes every icon away (at exit).
    void removeAll();
    int count() const { return static_cast<int>(icons_.size()); }

private:
    struct Entry {
        std::uint64_t hWnd;
        std::uint32_t uID;
        QString tip;
        QSystemTrayIcon* icon;  // null while no area is there
    };
    void deliver(const std::function<void(App&)>& fn);
    void makeIcon(Entry& e);
    // An area may have come, gone or been replaced.
    void areaMayHaveChanged();
    void followArea();

    bool present_ = false;
    App* app_ = nullptr;
    QtRenderer* renderer_ = nullptr;
    std::vector<Entry> icons_;
    IconActivations activations_;
};

}  // namespace gt::qt

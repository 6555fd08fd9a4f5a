#include "ui/qt/qt_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QStyleHints>
#include <QMessageBox>
#include <algorithm>
#include <QSystemTrayIcon>

#include "runtime/app.h"
#include "windows/menu/notify_icon.h"
#include "ui/qt/qt_renderer.h"
#include "ui/qt/tray_activation.h"

namespace gt::qt {

namespace {
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

int QtMessageBox::MsgBox(std::string_view prompt, int, std::string_view title) {
    // Owned by the window that asks (the active one), so that the window
    // manager keeps it above that window, also above one kept on top.
    QMessageBox box(QMessageBox::NoIcon, q(title), q(prompt), QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Not to whatever the window manager picks next.
    if (app_ && renderer_)
        if (Form* back = app_->focusAfterMessage()) renderer_->focusReturned(*back);
    return vbOK;
}

double QtScreen::TwipsPerPixelX() { return twipsPerPixelOfScreen(); }

QtNotifyIcon::~QtNotifyIcon() { removeAll(); }

void QtNotifyIcon::removeAll() {
    for (Entry& e : icons_) {
        e.icon->hide();
        delete e.icon;
    }
    icons_.clear();
}

void QtNotifyIcon::deliver(const std::function<void(App&)>& fn) {
    if (!app_ || !renderer_) return;
    // The desktop's own double-click time (its settings daemon's, else Qt's).
    activations_.setDoubleClickInterval(
        std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
    renderer_->dispatch([&] { fn(*app_); });
}

bool QtNotifyIcon::ShellNotifyIcon(NotifyMessage message, const NotifyIconData& data) {
    auto it = std::find_if(icons_.begin(), icons_.end(),
                           [&](const Entry& e) { return e.hWnd == data.hWnd && e.uID == data.uID; });
    switch (message) {
        case NotifyMessage::Add: {
            if (it != icons_.end() || !QSystemTrayIcon::isSystemTrayAvailable()) return false;
            auto* icon = new QSystemTrayIcon(renderer_ ? renderer_->programIcon() : QIcon());
            if (data.hasTip) icon->setToolTip(QString::fromLatin1(data.tip.data(), static_cast<qsizetype>(data.tip.size())));
            QObject::connect(icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
                const TrayClick click = trayClickOf(r);
                if (click != TrayClick::None)
                    deliver([this, click](App& a) { deliverTrayClick(activations_, a, click); });
            });
            icon->show();
            icons_.push_back({data.hWnd, data.uID, icon});
            return true;
        }
        case NotifyMessage::Modify:
            if (it == icons_.end()) return false;
            return true;
        case NotifyMessage::Delete:
            if (it == icons_.end()) return false;
            it->icon->hide();
            it->icon->deleteLater();
            icons_.erase(it);
            return true;
    }
    return false;
}

}  // namespace gt::qt

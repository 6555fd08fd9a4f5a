#include "ui/qt/qt_services.h"

#include <QIcon>
#include <QMessageBox>
#include <algorithm>
#include <QSystemTrayIcon>

#include "shell/app.h"
#include "shell/notify_icon.h"
#include "ui/qt/qt_renderer.h"

namespace gt::qt {

namespace {
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Mouse-event codes of the platform's window messages.
constexpr std::uint32_t kLButtonDown = 0x201, kLButtonUp = 0x202, kLButtonDblClk = 0x203;
constexpr std::uint32_t kRButtonDown = 0x204, kRButtonUp = 0x205;
constexpr std::uint32_t kMButtonDown = 0x207, kMButtonUp = 0x208;
}  // namespace

int QtMessageBox::MsgBox(std::string_view prompt, int, std::string_view title) {
    QMessageBox box(QMessageBox::NoIcon, q(title), q(prompt), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return vbOK;
}

int QtScreen::TwipsPerPixelX() { return twipsPerPixelOfScreen(); }

QtNotifyIcon::~QtNotifyIcon() { removeAll(); }

void QtNotifyIcon::removeAll() {
    for (Entry& e : icons_) {
        e.icon->hide();
        delete e.icon;
    }
    icons_.clear();
}

void QtNotifyIcon::deliver(std::uint32_t code) {
    if (app_ && renderer_) renderer_->dispatch([&] { deliverNotifyIconEvent(*app_, code); });
}

bool QtNotifyIcon::ShellNotifyIcon(NotifyMessage message, const NotifyIconData& data) {
    auto it = std::find_if(icons_.begin(), icons_.end(),
                           [&](const Entry& e) { return e.hWnd == data.hWnd && e.uID == data.uID; });
    switch (message) {
        case NotifyMessage::Add: {
            if (it != icons_.end() || !QSystemTrayIcon::isSystemTrayAvailable()) return false;
            auto* icon = new QSystemTrayIcon(renderer_ ? renderer_->programIcon() : QIcon());
            const auto end = std::find(data.szTip.begin(), data.szTip.end(), '\0');
            icon->setToolTip(QString::fromLatin1(data.szTip.data(), end - data.szTip.begin()));
            QObject::connect(icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
                switch (r) {
                    case QSystemTrayIcon::DoubleClick: deliver(kLButtonDblClk); break;
                    case QSystemTrayIcon::Trigger:
                        deliver(kLButtonDown);
                        deliver(kLButtonUp);
                        break;
                    case QSystemTrayIcon::Context:
                        deliver(kRButtonDown);
                        deliver(kRButtonUp);
                        break;
                    case QSystemTrayIcon::MiddleClick:
                        deliver(kMButtonDown);
                        deliver(kMButtonUp);
                        break;
                    default: break;
                }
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

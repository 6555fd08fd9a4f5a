#include "ui/qt/qt_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QStyleHints>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <QSystemTrayIcon>
#include <QDBusConnection>
#include <QDBusServiceWatcher>

#include "runtime/app.h"
#include "forms/menu/tray_icon.h"
#include "ui/qt/qt_renderer.h"
#include "ui/qt/tray_activation.h"

namespace gt::qt {

namespace {
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

int QtMessageBox::MsgBox(std::string_view prompt, int style, std::string_view title) {
    // Owned by the window that asks (the active one), so that the window
    // manager keeps it above that window, also above one kept on top.
    const QMessageBox::Icon icon = (style & 0x70) == vbQuestion      ? QMessageBox::Question
                                   : (style & 0x70) == vbExclamation ? QMessageBox::Warning
                                                                     : QMessageBox::NoIcon;
    QMessageBox box(icon, q(title), q(prompt), QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // Not to whatever the window manager picks next.
    auto focusBack = [this, &box] {
        if (app_ && renderer_)
            if (Form* back = app_->focusAfterMessage())
                renderer_->focusReturnedFrom(*back, static_cast<unsigned long>(box.internalWinId()));
    };
    const int buttons = style & vbButtons;
    if (buttons != vbYesNoCancel && buttons != vbYesNo) {
        box.addButton(QMessageBox::Ok);
        box.exec();
        focusBack();
        return vbOK;
    }
    // The buttons in the program's own words, in the order Windows shows them.
    QPushButton* yes = box.addButton(q(kYesText), QMessageBox::YesRole);
    QPushButton* no = box.addButton(q(kNoText), QMessageBox::NoRole);
    QPushButton* cancel = buttons == vbYesNoCancel ? box.addButton(q(kCancelText), QMessageBox::RejectRole) : nullptr;
    box.setDefaultButton((style & vbDefaultButton2) ? no : yes);
    box.setEscapeButton(cancel);
    box.exec();
    focusBack();
    if (box.clickedButton() == yes) return vbYes;
    if (box.clickedButton() == no) return vbNo;
    return cancel ? vbCancel : vbNo;
}

double QtScreen::TwipsPerPixelX() { return twipsPerPixelOfScreen(); }

QtNotifyIcon::~QtNotifyIcon() { removeAll(); }

void QtNotifyIcon::attach(App& app, QtRenderer& r) {
    app_ = &app;
    renderer_ = &r;
    // Asking once also makes Qt watch the XEmbed tray's manager selection.
    present_ = QSystemTrayIcon::isSystemTrayAvailable();
    followArea();
}

void QtNotifyIcon::followArea() {
    // XEmbed: the tray window that owns the manager selection, come, gone or
    // another. (The native interface is a QObject whose class Qt keeps to
    // itself; its signal is public.)
    QObject::connect(reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface()),
                     SIGNAL(systemTrayWindowChanged(QScreen*)), this, SLOT(onAreaSignal()));
    // StatusNotifierItem: the watcher on the session bus, and the hosts that
    // register with it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    auto* w = new QDBusServiceWatcher(
        watcher, bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    QObject::connect(w, &QDBusServiceWatcher::serviceRegistered, this, [this] { areaMayHaveChanged(); });
    QObject::connect(w, &QDBusServiceWatcher::serviceUnregistered, this, [this] { areaMayHaveChanged(); });
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        bus.connect(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, QLatin1String(signal), this,
                    SLOT(onAreaSignal()));
}

void QtNotifyIcon::onAreaSignal() { areaMayHaveChanged(); }

void QtNotifyIcon::areaMayHaveChanged() {
    const bool was = present_;
    present_ = QSystemTrayIcon::isSystemTrayAvailable();
    // Made again, so each goes to the area there is now, of whichever kind.
    for (Entry& e : icons_) {
        if (e.icon) {
            e.icon->hide();
            e.icon->deleteLater();
            e.icon = nullptr;
        }
        if (present_) makeIcon(e);
    }
    if (present_ != was) deliver([](App& a) { notificationAreaChanged(a); });
}

void QtNotifyIcon::removeAll() {
    for (Entry& e : icons_) {
        if (!e.icon) continue;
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

void QtNotifyIcon::makeIcon(Entry& e) {
    auto* icon = new QSystemTrayIcon(renderer_ ? renderer_->programIcon() : QIcon());
    if (!e.tip.isEmpty()) icon->setToolTip(e.tip);
    QObject::connect(icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        const TrayClick click = trayClickOf(r);
        if (click != TrayClick::None) deliver([this, click](App& a) { deliverTrayClick(activations_, a, click); });
    });
    icon->show();
    e.icon = icon;
}

bool QtNotifyIcon::ShellNotifyIcon(NotifyMessage message, const NotifyIconData& data) {
    auto it = std::find_if(icons_.begin(), icons_.end(),
                           [&](const Entry& e) { return e.hWnd == data.hWnd && e.uID == data.uID; });
    switch (message) {
    case NotifyMessage::Add: {
        if (it != icons_.end()) return false;
        Entry e{data.hWnd, data.uID,
                data.hasTip ? QString::fromLatin1(data.tip.data(), static_cast<qsizetype>(data.tip.size())) : QString(),
                nullptr};
        if (present_) makeIcon(e);
        icons_.push_back(e);
        return true;
    }
    case NotifyMessage::Modify:
        if (it == icons_.end()) return false;
        return true;
    case NotifyMessage::Delete:
        if (it == icons_.end()) return false;
        if (it->icon) {
            it->icon->hide();
            it->icon->deleteLater();
        }
        icons_.erase(it);
        return true;
    }
    return false;
}

}  // namespace gt::qt

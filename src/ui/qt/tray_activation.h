// How a click on the tray icon, as Qt reports it, reaches the core. Apart
// from the icon object so that it can be checked without a tray.
#pragma once

#include <QSystemTrayIcon>

#include "forms/menu/tray_icon.h"

namespace gt::qt {

enum class TrayClick { None, Left, Double, Right, Middle };

// A StatusNotifierItem host reports every left click as a Trigger and never
// a double-click; an XEmbed tray reports its own DoubleClick as well.
inline TrayClick trayClickOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger: return TrayClick::Left;
    case QSystemTrayIcon::DoubleClick: return TrayClick::Double;
    case QSystemTrayIcon::Context: return TrayClick::Right;
    case QSystemTrayIcon::MiddleClick: return TrayClick::Middle;
    default: return TrayClick::None;
    }
}

// Hands one click to the core: left clicks are paired into a double-click
// within the desktop's interval, other buttons go as their press and release.
inline void deliverTrayClick(IconActivations& activations, App& app, TrayClick click) {
    using namespace icon_event;
    switch (click) {
    case TrayClick::Left: activations.activated(app); break;
    case TrayClick::Double: activations.doubleClicked(app); break;
    case TrayClick::Right: activations.otherButton(app, kRButtonDown, kRButtonUp); break;
    case TrayClick::Middle: activations.otherButton(app, kMButtonDown, kMButtonUp); break;
    case TrayClick::None: break;
    }
}

}  // namespace gt::qt

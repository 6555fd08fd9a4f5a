// The Linux program: X11 services, the Qt renderer and the core, wired
// together; then the splash.
#include <QApplication>
#include <QFont>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>

#include "platform/posix/posix_app_folder.h"
#include "platform/posix/posix_file_store.h"
#include "platform/posix/posix_host_info.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_key_injector.h"
#include "platform/x11/x11_key_state.h"
#include "platform/x11/x11_window.h"
#include "shell/app.h"
#include "shell/clock.h"
#include "ui/qt/event_loop.h"
#include "ui/qt/qt_renderer.h"
#include "ui/qt/qt_services.h"
#ifdef GT_E2E_HOOKS
#include "ui/qt/state_dump.h"
#endif

int main(int argc, char** argv) {
    // Global keys and injection are X11 services: under Wayland the program
    // runs as an X client too.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The program takes no command line; Qt is given only the program name.
    (void)argc;
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication qapp(qtArgc, qtArgv);
    QApplication::setApplicationName("Gm_tolvane");
    QApplication::setQuitOnLastWindowClosed(false);
    // A small sans face, as the windows were laid out for (Liberation Sans
    // has Arial's metrics).
    QApplication::setFont(QFont("Liberation Sans", 8));

    gt::x11::X11Display display;
    gt::x11::X11KeyState keys;
    gt::x11::X11KeyInjector injector;
    if (!display.ok() || !keys.ok()) {
        std::fprintf(stderr, "gm-tolvane: cannot open the X display.\n");
        return 1;
    }
    if (!injector.ok()) std::fprintf(stderr, "gm-tolvane: the XTEST extension is missing; no keys can be typed.\n");
    if (!qgetenv("WAYLAND_DISPLAY").isEmpty())
        std::fprintf(stderr, "gm-tolvane: on Wayland only keys pressed in X11 (XWayland) windows are seen and typed into.\n");
    // Characters the layout lacks are bound to spare keycodes for a moment;
    // this timer gives the keymap back once clients have read them.
    QTimer keymapRestore;
    keymapRestore.setSingleShot(true);
    QObject::connect(&keymapRestore, &QTimer::timeout, [&] { injector.restoreKeymap(); });
    injector.setRestoreScheduler([&](int ms) { keymapRestore.start(ms); });
    gt::x11::X11Cursor cursor(display);
    gt::x11::X11TopMost topMost(display);
    gt::posix::PosixAppFolder folder;
    gt::posix::PosixFileStore files;
    gt::posix::PosixHostInfo host;
    gt::qt::QtMessageBox messageBox;
    gt::qt::QtScreen screen;
    gt::qt::QtNotifyIcon notifyIcon;

    gt::Services services;
    services.keys = &keys;
    services.injector = &injector;
    services.cursor = &cursor;
    services.topMost = &topMost;
    services.notifyIcon = &notifyIcon;
    services.hostInfo = &host;
    services.appFolder = &folder;
    services.messageBox = &messageBox;
    services.screen = &screen;
    services.files = &files;

    gt::SteadyClock clock;
    gt::App app(clock, services);
    gt::qt::QtRenderer renderer(app);
    app.setObserver(&renderer);
    notifyIcon.attach(app, renderer);
    gt::qt::TimerPump pump(app, clock);

#ifdef GT_E2E_HOOKS
    std::unique_ptr<gt::qt::StateDump> dump;
    if (const QByteArray path = qgetenv("GT_E2E_STATE"); !path.isEmpty())
        dump = std::make_unique<gt::qt::StateDump>(app, QString::fromLocal8Bit(path));
    renderer.setAfterEvent([&] {
        pump.rearm();
        if (dump) dump->touch();
    });
    if (dump) renderer.setTrace([&](const char* what, const gt::Form& f) { dump->trace(what, f); });
    QTimer dumpTicker;
    if (dump) {
        QObject::connect(&dumpTicker, &QTimer::timeout, [&] { dump->touch(); });
        dumpTicker.start(100);
    }
#else
    renderer.setAfterEvent([&] { pump.rearm(); });
#endif

    // Raw key events are read as they come, so none pile up while no key
    // is polled.
    QSocketNotifier keyEvents(keys.fd(), QSocketNotifier::Read);
    QObject::connect(&keyEvents, &QSocketNotifier::activated, [&] { keys.processEvents(); });
    keys.setWatchedByEventLoop(true);

    renderer.dispatch([&] { app.start(); });
    int rc = 0;
    if (!app.ended()) rc = QApplication::exec();
#ifdef GT_E2E_HOOKS
    if (dump) dump->writeNow();
#endif
    notifyIcon.removeAll();
    injector.restoreKeymap();
    return rc;
}

// The Linux program: X11 services, the Qt renderer and the core, wired
// together; then the splash.
#include <QApplication>
#include <QFont>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <string>

#include "platform/posix/posix_app_folder.h"
#include "platform/posix/posix_end_signals.h"
#include "platform/posix/posix_file_store.h"
#include "platform/posix/posix_host_info.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_key_injector.h"
#include "platform/x11/x11_key_state.h"
#include "platform/x11/x11_session.h"
#include "platform/x11/x11_window.h"
#include "runtime/app.h"
#include "runtime/clock.h"
#include "windows/menu/frmCargar.h"
#include "windows/menu/frmMain.h"
#include "ui/qt/event_loop.h"
#include "ui/qt/qt_renderer.h"
#include "ui/qt/qt_services.h"
#ifdef GT_E2E_HOOKS
#include "ui/qt/state_dump.h"
#endif

int main(int argc, char** argv) {
    // No X display: say what is missing instead of the toolkit's abort.
    if (const std::string problem = gt::x11::displayProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    // Ended by a signal, the program takes the same way out as when its last
    // window closes (below, after the event loop). The limit covers giving
    // back spare keycodes, which waits until clients have read them.
    gt::posix::EndSignals endSignals(8);
    // One copy per user and display: a later start brings the first one's
    // main window forward and ends, typing nothing.
    gt::x11::SingleInstance instance;
    if (!instance.first() && instance.askFirstToShow(3000)) return 0;
    instance.claim();
    // The toolkit's look for a notification area must not start a bus daemon
    // that outlives the program.
    gt::x11::settleSessionBus(gt::x11::X11Display().get());

    // Global keys and injection are X11 services: under Wayland the program
    // runs as an X client too.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The program takes no command line; Qt is given only the program name.
    (void)argc;
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
#ifdef GT_E2E_HOOKS
    gt::qt::TimedApplication qapp(qtArgc, qtArgv);
#else
    QApplication qapp(qtArgc, qtArgv);
#endif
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
    // this timer types what waits for one and gives the keymap back once
    // clients have read them.
    QTimer keymapRestore;
    keymapRestore.setSingleShot(true);
    QObject::connect(&keymapRestore, &QTimer::timeout, [&] { injector.onTimer(); });
    injector.setRestoreScheduler([&](int ms) { keymapRestore.start(ms); });
    const std::string inputProblem = gt::x11::missingInputExtensions(display.get());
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
    if (!inputProblem.empty()) services.macroInputProblem = inputProblem.c_str();
    services.input = &keys;

    gt::SteadyClock clock;
    gt::App app(clock, services);
    gt::qt::QtRenderer renderer(app);
    app.setObserver(&renderer);
    notifyIcon.attach(app, renderer);
    gt::qt::TimerPump pump(app, clock);
#ifdef GT_E2E_HOOKS
    qapp.watch(&app);
#endif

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

    // Raw key and motion events are read as they come, so none pile up
    // while no key is polled; the timers that wait for them run at once.
    QSocketNotifier keyEvents(keys.fd(), QSocketNotifier::Read);
    QObject::connect(&keyEvents, &QSocketNotifier::activated, [&] {
        const gt::InputKind input = keys.processEvents();
        if (input == gt::InputKind::Nothing || app.ended()) return;
        app.inputArrived(input);
        pump.runNow();
    });
    keys.setWatchedByEventLoop(true);
    if (keys.reported() == gt::InputKind::Nothing)
        std::fprintf(stderr, "gm-tolvane: no XInput2; the keys are polled every millisecond.\n");

    // Later starts ask for the main window through the X server.
    QSocketNotifier instanceEvents(instance.fd(), QSocketNotifier::Read);
    QObject::connect(&instanceEvents, &QSocketNotifier::activated, [&] { instance.processEvents(); });
    instance.setOnShow([&] { renderer.dispatch([&] { gt::frmMain::showForAnotherStart(app); }); });
    instance.processEvents();

    // Every running event loop ends (a message box's too); the windows are
    // left as they are, as at any end of the program.
    int endedBy = 0;
    QSocketNotifier endEvents(endSignals.fd(), QSocketNotifier::Read);
    endEvents.setEnabled(endSignals.ok());
    QObject::connect(&endEvents, &QSocketNotifier::activated, [&] {
        endedBy = endSignals.take();
        QCoreApplication::exit(0);
    });

    renderer.dispatch([&] { app.start<gt::frmCargar>(); });
    int rc = 0;
    if (!app.ended()) rc = QApplication::exec();
#ifdef GT_E2E_HOOKS
    if (dump) dump->writeNow();
#endif
    notifyIcon.removeAll();
    injector.restoreKeymap();
    // A program ended by a signal says so in its exit status, as a shell does.
    return endedBy ? 128 + endedBy : rc;
}

// The Linux program: X11 services, the Qt renderer and the core, wired
// together; then the splash.
#include <QApplication>
#include <QFont>
#include <QSocketNotifier>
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
#include "runtime/scheduler.h"
#include "forms/menu/frmCargar.h"
#include "forms/menu/frmMain.h"
#include "ui/qt/e2e_hooks.h"
#include "ui/qt/event_loop.h"
#include "ui/qt/qt_renderer.h"
#include "ui/qt/qt_services.h"

namespace {

// No X display: say what is missing instead of the toolkit's abort.
bool displayOpens() {
    const std::string problem = gt::x11::displayProblem();
    if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
    return problem.empty();
}

void setUpToolkit() {
    QApplication::setApplicationName("Gm_tolvane");
    QApplication::setQuitOnLastWindowClosed(false);
    // A small sans face, as the windows were laid out for (Liberation Sans
    // has Arial's metrics).
    QApplication::setFont(QFont("Liberation Sans", 8));
}

// The services of the X connection: without the first two the program
// cannot run; without the injector it runs but types nothing.
struct XServices {
    gt::x11::X11Display display;
    gt::x11::X11KeyState keys;
    gt::x11::X11KeyInjector injector;

    // Says what is missing; false when the program cannot run.
    bool usable() const {
        if (!display.ok() || !keys.ok()) {
            std::fprintf(stderr, "gm-tolvane: cannot open the X display.\n");
            return false;
        }
        if (!injector.ok()) std::fprintf(stderr, "gm-tolvane: the XTEST extension is missing; no keys can be typed.\n");
        if (!qgetenv("WAYLAND_DISPLAY").isEmpty())
            std::fprintf(
                stderr,
                "gm-tolvane: on Wayland only keys pressed in X11 (XWayland) windows are seen and typed into.\n");
        return true;
    }
};

// Every service the core is given.
struct AllServices {
    explicit AllServices(XServices& xs)
        : x(xs),
          inputProblem(gt::x11::missingInputExtensions(xs.display.get())),
          cursor(xs.display),
          topMost(xs.display) {}

    gt::Services table() {
        gt::Services s;
        s.keys = &x.keys;
        s.injector = &x.injector;
        s.cursor = &cursor;
        s.topMost = &topMost;
        s.notifyIcon = &notifyIcon;
        s.hostInfo = &host;
        s.appFolder = &folder;
        s.messageBox = &messageBox;
        s.screen = &screen;
        s.files = &files;
        if (!inputProblem.empty()) s.macroInputProblem = inputProblem.c_str();
        s.input = &x.keys;
        return s;
    }

    XServices& x;
    const std::string inputProblem;
    gt::x11::X11Cursor cursor;
    gt::x11::X11TopMost topMost;
    gt::posix::PosixAppFolder folder;
    gt::posix::PosixFileStore files;
    gt::posix::PosixHostInfo host;
    gt::qt::QtMessageBox messageBox;
    gt::qt::QtScreen screen;
    gt::qt::QtNotifyIcon notifyIcon;
};

// What wakes the event loop besides the toolkit's own events: raw key and
// motion events, later starts of the program, and the signals that end it.
class Wakers {
public:
    Wakers(gt::App& app, gt::qt::QtRenderer& renderer, gt::qt::TimerPump& pump, gt::x11::X11KeyState& keys,
           gt::x11::SingleInstance& instance, gt::posix::EndSignals& endSignals)
        : keyEvents_(keys.fd(), QSocketNotifier::Read),
          instanceEvents_(instance.fd(), QSocketNotifier::Read),
          endEvents_(endSignals.fd(), QSocketNotifier::Read) {
        watchKeys(app, pump, keys);
        watchLaterStarts(app, renderer, instance);
        watchEndSignals(endSignals);
    }

    // The signal that ended the program, 0 for none.
    int endedBy() const { return endedBy_; }

private:
    // Raw key and motion events are read as they come, so none pile up
    // while no key is polled; the timers that wait for them run at once.
    void watchKeys(gt::App& app, gt::qt::TimerPump& pump, gt::x11::X11KeyState& keys) {
        QObject::connect(&keyEvents_, &QSocketNotifier::activated, [&app, &pump, &keys] {
            const gt::InputKind input = keys.processEvents();
            if (input == gt::InputKind::Nothing || app.ended()) return;
            app.inputArrived(input);
            pump.runNow();
        });
        keys.setWatchedByEventLoop(true);
        if (keys.reported() == gt::InputKind::Nothing)
            std::fprintf(stderr, "gm-tolvane: no XInput2; the keys are polled every millisecond.\n");
    }

    // Later starts ask for the main window through the X server.
    void watchLaterStarts(gt::App& app, gt::qt::QtRenderer& renderer, gt::x11::SingleInstance& instance) {
        QObject::connect(&instanceEvents_, &QSocketNotifier::activated, [&instance] { instance.processEvents(); });
        instance.setOnShow([&app, &renderer] { renderer.dispatch([&app] { gt::frmMain::showForAnotherStart(app); }); });
        instance.processEvents();
    }

    // Every running event loop ends (a message box's too); the windows are
    // left as they are, as at any end of the program.
    void watchEndSignals(gt::posix::EndSignals& endSignals) {
        endEvents_.setEnabled(endSignals.ok());
        QObject::connect(&endEvents_, &QSocketNotifier::activated, [this, &endSignals] {
            endedBy_ = endSignals.take();
            QCoreApplication::exit(0);
        });
    }

    QSocketNotifier keyEvents_;
    QSocketNotifier instanceEvents_;
    QSocketNotifier endEvents_;
    int endedBy_ = 0;
};

// The core and its windows, run until the last window closes or a signal
// ends the program; then the way out. Gives the exit status.
int run(gt::qt::e2e::Application& qapp, XServices& x, gt::x11::SingleInstance& instance,
        gt::posix::EndSignals& endSignals) {
    AllServices services(x);
    gt::SteadyClock clock;
    gt::App app(clock, services.table());
    gt::qt::QtRenderer renderer(app);
    app.setObserver(&renderer);
    services.notifyIcon.attach(app, renderer);
    services.messageBox.attach(app, renderer);
    gt::qt::TimerPump pump(app, clock);
    // Characters the layout lacks are bound to spare keycodes for a moment;
    // this timer types what waits for one and gives the keymap back once
    // clients have read them.
    gt::SingleShotTimer keymapTimer(app.scheduler(), [&] { x.injector.onTimer(); });
    x.injector.setRestoreScheduler([&](int ms) { keymapTimer.start(ms); });
    // The keys the user holds, which a command's letters must not go
    // through, as the key state's events have told of them.
    x.injector.setKeysDown([&] { return x.keys.keysDown(); });
    gt::qt::e2e::Hooks hooks(qapp, app, renderer);
    renderer.setAfterEvent([&] {
        pump.rearm();
        hooks.afterEvent();
    });
    Wakers wakers(app, renderer, pump, x.keys, instance, endSignals);

    renderer.dispatch([&] { app.start<gt::frmCargar>(); });
    int rc = 0;
    if (!app.ended()) rc = QApplication::exec();

    hooks.finish();
    services.notifyIcon.removeAll();
    // No timer runs from here on: what waits is typed and the keymap given
    // back after their own waits.
    x.injector.setRestoreScheduler({});
    // A second signal, or the time limit, cuts the waits short: the keymap
    // goes back all the same.
    x.injector.restoreKeymap([&](auto until) { return endSignals.waitUntil(until); });
    // A program ended by a signal says so in its exit status, as a shell does.
    return wakers.endedBy() ? 128 + wakers.endedBy() : rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (!displayOpens()) return 1;
    // Ended by a signal, the program takes the same way out as when its last
    // window closes (in run, after the event loop). The limit covers giving
    // back spare keycodes, which waits until clients have read them; past it
    // (or at a second signal) they go back without the wait.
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
    gt::qt::e2e::Application qapp(qtArgc, qtArgv);
    setUpToolkit();

    XServices x;
    if (!x.usable()) return 1;
    return run(qapp, x, instance, endSignals);
}

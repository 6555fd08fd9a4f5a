// What the end-to-end tests and the benchmarks read of the running program,
// present only in its test build (e2e/gm-tolvane-e2e, compiled with
// GT_E2E_HOOKS and linked with e2e_hooks.cpp and state_dump.cpp): with
// GT_E2E_STATE, the state of every window in that file, rewritten shortly
// after each change, and a record of the windows loaded, shown, hidden and
// unloaded in <file>.log; with GT_E2E_TIMES, the time each event took. The
// program itself gets the empty hooks below and a plain QApplication.
#pragma once

#include <QApplication>

#include "runtime/app.h"
#include "ui/qt/qt_renderer.h"

#ifdef GT_E2E_HOOKS
#include <memory>

#include "ui/qt/state_dump.h"
#endif

namespace gt::qt::e2e {

#ifdef GT_E2E_HOOKS

using Application = TimedApplication;

class Hooks {
public:
    // Once the App's observer is the renderer.
    Hooks(Application& qapp, App& app, QtRenderer& renderer);
    ~Hooks();
    Hooks(const Hooks&) = delete;
    Hooks& operator=(const Hooks&) = delete;

    // After every event the renderer hands to the App.
    void afterEvent();
    // Once the event loop has ended: the last state, written at once.
    void finish();

private:
    struct Dump;
    App& app_;
    QtRenderer& renderer_;
    std::unique_ptr<Dump> dump_;
};

#else

using Application = QApplication;

class Hooks {
public:
    Hooks(Application&, App&, QtRenderer&) {}
    void afterEvent() {}
    void finish() {}
};

#endif

}  // namespace gt::qt::e2e

// A running program with fake services on a virtual clock.
#pragma once

#include <chrono>

#include "platform/fake/fakes.h"
#include "runtime/app.h"
#include "runtime/clock.h"
#include "forms/menu/frmCargar.h"

namespace gt::test {

struct Harness {
    fake::Fakes fakes;
    VirtualClock clock;
    App app{clock, fakes.services()};

    // Moves the clock by `d`, running every timer tick that falls due on the
    // way exactly at its due time.
    void runFor(Duration d) {
        const TimePoint end = clock.now() + d;
        while (auto due = app.nextDue()) {
            if (*due > end) break;
            clock.set(*due);
            app.runDueTimers();
        }
        clock.set(end);
    }
    void runForMs(long long ms) { runFor(std::chrono::milliseconds(ms)); }

    // Starts the program and runs the splash to its end.
    void startToMainMenu() {
        app.start<frmCargar>();
        runForMs(20);
    }

    template <class T>
    T& form() { return app.form<T>(); }
    template <class T>
    void click(const char* control, int index = -1) {
        T& f = app.form<T>();
        app.click(f, f.design().slotOf(control, index));
    }
    template <class T>
    void mouseMove(const char* control, float x = 0, float y = 0) {
        T& f = app.form<T>();
        const int slot = control ? f.design().slotOf(control) : -1;
        app.mouseMove(f, slot, 0, 0, x, y);
    }
    template <class T>
    std::string text(const char* control, int index = -1) {
        return app.form<T>().ctrl(control, index).text();
    }
};

}  // namespace gt::test

// Test builds only: writes the state of every window to a file after each
// event, so that end-to-end tests can read what the core holds (the help
// text, the stopwatch's counters) without looking at pixels. The production
// program does not contain it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "runtime/app.h"
#include "ui/qt/qt_renderer.h"

namespace gt::qt {

class StateDump final : public QObject {
public:
    StateDump(App& app, QString path);
    // Marks the state as changed; the file is rewritten shortly after.
    void touch();
    void writeNow();
    // Appends one line to <path>.log at once: "shown frmMain".
    void trace(const char* what, const Form& f);
    // One line for each caption of a window as shown: "fit frmMain.cmdMapa
    // 30/129 13/0 8.0pt of 8.0pt", the text's width and height in the font
    // it is drawn in against the room its control gives (0: no limit).
    void traceFits(const Form& f, const QtRenderer& r);

private:
    App& app_;
    QString path_;
    QTimer timer_;
};

}  // namespace gt::qt

#include <QApplication>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>

namespace gt::qt {

// Test builds only: the application object, timing every event it delivers
// when GT_E2E_TIMES names a file. One line per event that took 1 ms or more,
// and per key press and mouse click: "<start ms> <QEvent type> <ms taken>";
// and "change <ms> <form.control> <bytes>" when the text of a multi-line text
// box changed.
// The benchmarks read it; the production program does not contain it.
class TimedApplication final : public QApplication {
public:
    TimedApplication(int& argc, char** argv);
    ~TimedApplication() override;
    void watch(const App* app) { app_ = app; }
    bool notify(QObject* receiver, QEvent* event) override;
    // Mouse button releases the window system has handed to the program's
    // windows so far (the state dump's "pointer.releases").
    std::uint64_t releases() const { return releases_; }

private:
    void noteTextChanges(double now);
    std::FILE* out_ = nullptr;
    const App* app_ = nullptr;
    int depth_ = 0;
    std::uint64_t releases_ = 0;
    std::map<const Control*, std::uint64_t> versions_;  // version + 1 last noted
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

}  // namespace gt::qt

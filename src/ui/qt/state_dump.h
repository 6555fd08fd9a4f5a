// Test builds only: writes the state of every window to a file after each
// event, so that end-to-end tests can read what the core holds (the help
// text, the stopwatch's counters) without looking at pixels. The production
// program does not contain it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "shell/app.h"

namespace gt::qt {

class StateDump final : public QObject {
public:
    StateDump(App& app, QString path);
    // Marks the state as changed; the file is rewritten shortly after.
    void touch();
    void writeNow();
    // Appends one line to <path>.log at once: "shown frmMain".
    void trace(const char* what, const Form& f);

private:
    App& app_;
    QString path_;
    QTimer timer_;
};

}  // namespace gt::qt

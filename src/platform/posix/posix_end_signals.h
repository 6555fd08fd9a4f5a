// SIGTERM, SIGINT and SIGHUP are ordinary ways to end a desktop program (a
// log-out, `kill`, Ctrl+C in the terminal it was started from, the terminal
// closing): they end it through the same path as closing its last window,
// which gives back the keymap, removes the icon and lets go of the lock.
#pragma once

#include <chrono>

namespace gt::posix {

// Catches the three signals while it lives. A signal only writes a byte to a
// pipe that the event loop watches (fd()); the loop then ends the program.
// From the first signal on, a second one, or a time limit (`graceSeconds`)
// in case the way out is held up, hurries it: the waits on the way out are
// cut short (waitUntil), but the keymap is still given back. Should even
// that not end it within a moment, the program ends at once, with the first
// signal's exit status (128 plus its number).
class EndSignals {
public:
    explicit EndSignals(unsigned graceSeconds);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // How long a hurried way out may take before the program ends at once.
    static constexpr unsigned kLastResortSeconds = 3;

    bool ok() const;
    // Readable once a signal came.
    int fd() const;
    // Empties the pipe; the number of the first signal that came, or 0.
    int take();
    // A second signal came, or the time limit passed.
    bool hurried() const;
    // Waits until `until`; false, and at once, when the way out is hurried
    // (before or during the wait).
    bool waitUntil(std::chrono::steady_clock::time_point until);
};

}  // namespace gt::posix

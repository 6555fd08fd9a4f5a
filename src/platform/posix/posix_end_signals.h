// SIGTERM, SIGINT and SIGHUP are ordinary ways to end a desktop program (a
// log-out, `kill`, Ctrl+C in the terminal it was started from, the terminal
// closing): they end it through the same path as closing its last window,
// which gives back the keymap, removes the icon and lets go of the lock.
#pragma once

namespace gt::posix {

// Catches the three signals while it lives. A signal only writes a byte to a
// pipe that the event loop watches (fd()); the loop then ends the program.
// From the first signal on, a second one ends the program at once, and so
// does a time limit (`graceSeconds`), in case the way out is held up.
class EndSignals {
public:
    explicit EndSignals(unsigned graceSeconds);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    bool ok() const;
    // Readable once a signal came.
    int fd() const;
    // Empties the pipe; the number of the first signal that came, or 0.
    int take();
};

}  // namespace gt::posix

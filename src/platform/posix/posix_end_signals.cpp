#include "platform/posix/posix_end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace gt::posix {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may touch only what is safe in a signal handler: these plain
// values, write(), sigaction() and alarm().
int pipeRead = -1;
int pipeWrite = -1;
volatile sig_atomic_t grace = 0;
volatile sig_atomic_t first = 0;

void setAll(void (*handler)(int)) {
    struct sigaction sa{};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals) sigaction(s, &sa, nullptr);
}

void onSignal(int sig) {
    const int saved = errno;
    if (!first) first = sig;
    // From now on the signals' own action, which ends the program at once.
    setAll(SIG_DFL);
    alarm(static_cast<unsigned>(grace));
    const char b = 1;
    [[maybe_unused]] const auto n = write(pipeWrite, &b, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(unsigned graceSeconds) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    pipeRead = fds[0];
    pipeWrite = fds[1];
    grace = static_cast<sig_atomic_t>(graceSeconds);
    first = 0;
    setAll(onSignal);
}

EndSignals::~EndSignals() {
    if (pipeRead < 0) return;
    setAll(SIG_DFL);
    close(pipeRead);
    close(pipeWrite);
    pipeRead = pipeWrite = -1;
}

bool EndSignals::ok() const { return pipeRead >= 0; }

int EndSignals::fd() const { return pipeRead; }

int EndSignals::take() {
    char buf[16];
    while (pipeRead >= 0 && read(pipeRead, buf, sizeof buf) > 0) {
    }
    return first;
}

}  // namespace gt::posix

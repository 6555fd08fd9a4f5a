#include "platform/posix/posix_end_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace gt::posix {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGALRM};

// The handler may touch only what is safe in a signal handler: these plain
// values, write(), alarm() and _exit().
int pipeRead = -1;
int pipeWrite = -1;
volatile sig_atomic_t grace = 0;
volatile sig_atomic_t first = 0;
volatile sig_atomic_t hurry = 0;

void setAll(void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // All of them held off while one is handled, so that each handler sees
    // the values the one before it left.
    for (int s : kSignals) sigaddset(&sa.sa_mask, s);
    for (int s : kSignals) sigaction(s, &sa, nullptr);
}

void onSignal(int sig) {
    const int saved = errno;
    if (!first && sig != SIGALRM) {
        first = sig;
        alarm(static_cast<unsigned>(grace));
    } else if (!hurry) {
        // A second signal, or the time limit: the way out skips its waits.
        hurry = 1;
        alarm(EndSignals::kLastResortSeconds);
    } else {
        // Still not out: the way out itself is stuck.
        _exit(128 + (first ? first : SIGTERM));
    }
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
    hurry = 0;
    setAll(onSignal);
}

EndSignals::~EndSignals() {
    if (pipeRead < 0) return;
    alarm(0);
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

bool EndSignals::hurried() const { return hurry != 0; }

bool EndSignals::waitUntil(std::chrono::steady_clock::time_point until) {
    using namespace std::chrono;
    for (;;) {
        if (hurry) return false;
        const auto left = ceil<milliseconds>(until - steady_clock::now()).count();
        if (left <= 0) return true;
        if (pipeRead < 0) {
            usleep(static_cast<useconds_t>(std::min<long long>(left, 1000) * 1000));
            continue;
        }
        // A signal writes to the pipe: it ends the wait as soon as it comes.
        pollfd p{pipeRead, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::min<long long>(left, 60000))) > 0) take();
    }
}

}  // namespace gt::posix

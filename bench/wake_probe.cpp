// Loaded into a program with LD_PRELOAD: every time the program's main
// thread comes back from a wait in poll() or ppoll() that could have slept
// (a timeout other than zero), the CLOCK_MONOTONIC time is appended, as an
// 8-byte count of nanoseconds, to the file named by GT_WAKE_LOG. An event
// loop that runs a 1 ms timer thus leaves one record per tick.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int logFd = -2;
std::uint64_t buf[512];
unsigned used = 0;

bool mainThread() { return ::syscall(SYS_gettid) == ::getpid(); }

void record() {
    if (logFd == -2) {
        const char* path = std::getenv("GT_WAKE_LOG");
        logFd = path ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    }
    if (logFd < 0) return;
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    buf[used++] = static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
    // Written in small batches: the program is ended by a signal, so no
    // exit handler can be relied on.
    if (used == 64) {
        (void)!::write(logFd, buf, sizeof(buf[0]) * used);
        used = 0;
    }
}

}  // namespace

extern "C" int poll(pollfd* fds, nfds_t n, int timeout) {
    using Fn = int (*)(pollfd*, nfds_t, int);
    static Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "poll"));
    const int r = real(fds, n, timeout);
    if (timeout != 0 && mainThread()) record();
    return r;
}

extern "C" int ppoll(pollfd* fds, nfds_t n, const timespec* t, const sigset_t* mask) {
    using Fn = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);
    static Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "ppoll"));
    const int r = real(fds, n, t, mask);
    if ((!t || t->tv_sec != 0 || t->tv_nsec != 0) && mainThread()) record();
    return r;
}

// The same calls as fortified builds name them.
extern "C" int __poll_chk(pollfd* fds, nfds_t n, int timeout, std::size_t) { return poll(fds, n, timeout); }
extern "C" int __ppoll_chk(pollfd* fds, nfds_t n, const timespec* t, const sigset_t* mask, std::size_t) {
    return ppoll(fds, n, t, mask);
}

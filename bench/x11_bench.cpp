// Sink and key driver of the X11 benchmarks, in one program: it opens a
// window of its own, takes the keyboard focus, and times what arrives there.
//
//   x11_bench hotkey <key> <text> <count> [gap-ms]
//       presses <key> (an X keysym name such as F1) through XTest <count>
//       times, holding it until <text> has arrived, then releasing it and
//       waiting <gap-ms> (default 4) plus up to 1 ms more, so the presses
//       fall at every phase of a 1 ms poll.
//   x11_bench tap <key> <text> <count> [gap-ms]
//       the same, but releases <key> at once after pressing it and times
//       from the release: for a peer that acts on the key's release
//       (xbindkeys with a "release" binding, whose grab also keeps the key
//       itself from the window).
//   x11_bench remote <key> <text> <count> <fifo> [gap-ms]
//       the same as hotkey, but into a window of another program (xterm):
//       bench/pty_reader.py, running in it, writes one line to <fifo> per
//       round with its own times (CLOCK_MONOTONIC, microseconds) of the
//       key's own sequence, the first and the last character, and what it
//       got; the key is released once that line has come.
//   x11_bench peer <text> <count> <program> [args...]
//       runs <program> <count> times (e.g. xdotool type ...) and waits each
//       time for <text> to arrive.
//
// <text> is what the window should receive, with \r for Return. Each round
// prints one line: microseconds from the press (or the program's start) to
// the key itself arriving (hotkey only), to the first and to the last
// character, and whether the text came whole and in order. A summary with
// medians and percentiles ends the output. All times are CLOCK_MONOTONIC.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long nowUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

std::string unescape(const char* s) {
    std::string out;
    for (; *s; ++s) {
        if (s[0] == '\\' && s[1] == 'r') out += '\r', ++s;
        else if (s[0] == '\\' && s[1] == 'n') out += '\n', ++s;
        else out += *s;
    }
    return out;
}

struct Sink {
    Display* dpy = nullptr;
    Window win = 0;
    KeySym watchKey = NoSymbol;  // its press is timed too

    bool open() {
        dpy = XOpenDisplay(nullptr);
        if (!dpy) return false;
        const int screen = DefaultScreen(dpy);
        win = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 40, 400, 300, 100, 1,
                                  BlackPixel(dpy, screen), WhitePixel(dpy, screen));
        XStoreName(dpy, win, "gt-bench-sink");
        XSelectInput(dpy, win, KeyPressMask | StructureNotifyMask | FocusChangeMask);
        XMapWindow(dpy, win);
        for (;;) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify) break;
        }
        XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
        XSync(dpy, False);
        usleep(200000);
        XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
        XSync(dpy, False);
        drain(50);
        return true;
    }

    struct Round {
        long long key = -1, first = -1, last = -1;
        std::string got;
    };

    // Reads key presses until `want` characters have come or `timeoutUs`
    // passes without any; times are relative to `t0`.
    void collect(Round& r, std::size_t want, long long t0, long long timeoutUs) {
        long long quietSince = nowUs();
        while (r.got.size() < want) {
            while (XPending(dpy)) {
                XEvent ev;
                XNextEvent(dpy, &ev);
                if (ev.type != KeyPress) continue;
                const long long t = nowUs();
                char buf[16];
                KeySym ks = NoSymbol;
                const int n = XLookupString(&ev.xkey, buf, sizeof buf, &ks, nullptr);
                if (ks == watchKey && r.key < 0) r.key = t - t0;
                if (n > 0) {
                    if (r.first < 0) r.first = t - t0;
                    r.last = t - t0;
                    r.got.append(buf, static_cast<std::size_t>(n));
                }
                quietSince = t;
            }
            if (r.got.size() >= want) break;
            if (nowUs() - quietSince > timeoutUs) return;
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            ::poll(&p, 1, 1);
        }
    }

    void drain(int ms) {
        const long long end = nowUs() + ms * 1000LL;
        while (nowUs() < end) {
            while (XPending(dpy)) {
                XEvent ev;
                XNextEvent(dpy, &ev);
            }
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            ::poll(&p, 1, 1);
        }
    }
};

double pct(std::vector<long long> v, double p) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size())));
    return static_cast<double>(v[i]) / 1000.0;
}

void summary(const char* what, const std::vector<long long>& v) {
    if (v.empty()) return;
    std::printf("# %-14s ms: p50 %.3f  p90 %.3f  p99 %.3f  max %.3f  (n=%zu)\n", what, pct(v, 50),
                pct(v, 90), pct(v, 99), pct(v, 100), v.size());
}

int report(const std::vector<Sink::Round>& rounds, const std::string& want, long long totalUs) {
    std::vector<long long> key, first, last;
    int bad = 0;
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        const auto& r = rounds[i];
        const bool ok = r.got == want;
        bad += !ok;
        std::printf("%zu %lld %lld %lld %s", i, r.key, r.first, r.last, ok ? "ok" : "BAD");
        if (!ok) {
            std::printf(" got \"");
            for (char c : r.got) c == '\r' ? std::printf("\\r") : c == '\n' ? std::printf("\\n") : std::printf("%c", c);
            std::printf("\"");
        }
        std::printf("\n");
        if (r.key >= 0) key.push_back(r.key);
        if (r.first >= 0) first.push_back(r.first);
        if (ok) last.push_back(r.last);
    }
    summary("key arrives", key);
    summary("first char", first);
    summary("last char", last);
    for (const auto& r : rounds) {
        if (r.got == want) continue;
        std::printf("# first bad round received \"");
        for (char c : r.got) c == '\r' ? std::printf("\\r") : c == '\n' ? std::printf("\\n") : std::printf("%c", c);
        std::printf("\"\n");
        break;
    }
    std::printf("# rounds %zu, whole and in order %zu, lost or reordered %d, total %.3f s\n",
                rounds.size(), rounds.size() - static_cast<std::size_t>(bad), bad, static_cast<double>(totalUs) / 1e6);
    return bad == 0 ? 0 : 1;
}

// What the reader in the other program's window sends for one round:
// "<key us> <first us> <last us> <got>", \r and \n in <got> written as in
// the arguments.
bool readRound(int fd, std::string& pending, Sink::Round& r, long long t0, int timeoutMs) {
    const long long end = nowUs() + timeoutMs * 1000LL;
    for (;;) {
        const auto nl = pending.find('\n');
        if (nl != std::string::npos) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            long long key = -1, first = -1, last = -1;
            int used = 0;
            if (std::sscanf(line.c_str(), "%lld %lld %lld %n", &key, &first, &last, &used) < 3) return false;
            r.key = key >= 0 ? key - t0 : -1;
            r.first = first >= 0 ? first - t0 : -1;
            r.last = last >= 0 ? last - t0 : -1;
            r.got = unescape(line.c_str() + used);
            return true;
        }
        const long long left = end - nowUs();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left / 1000) + 1) <= 0) continue;
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        pending.append(buf, static_cast<std::size_t>(n));
    }
}

int remote(int argc, char** argv) {
    if (argc < 6) return 2;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return 1;
    const KeyCode kc = XKeysymToKeycode(dpy, XStringToKeysym(argv[2]));
    const std::string want = unescape(argv[3]);
    const int count = std::atoi(argv[4]);
    const int gapMs = argc > 6 ? std::atoi(argv[6]) : 4;
    // Read and write, so that opening it waits for no writer.
    const int fd = ::open(argv[5], O_RDWR | O_CLOEXEC);
    if (!kc || fd < 0) {
        std::fprintf(stderr, "x11_bench: no key %s or no fifo %s\n", argv[2], argv[5]);
        return 1;
    }
    std::mt19937 rng(12345);
    std::vector<Sink::Round> rounds;
    std::string pending;
    const long long start = nowUs();
    for (int i = 0; i < count; ++i) {
        Sink::Round r;
        const long long t0 = nowUs();
        XTestFakeKeyEvent(dpy, kc, True, CurrentTime);
        XFlush(dpy);
        const bool got = readRound(fd, pending, r, t0, 2000);
        XTestFakeKeyEvent(dpy, kc, False, CurrentTime);
        XFlush(dpy);
        rounds.push_back(r);
        if (!got) break;  // the reader is out of step: the rest would be too
        usleep(static_cast<useconds_t>(gapMs * 1000 + static_cast<int>(rng() % 1000)));
    }
    return report(rounds, want, nowUs() - start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: x11_bench hotkey <key> <text> <count> [gap-ms]\n"
                             "       x11_bench tap <key> <text> <count> [gap-ms]\n"
                             "       x11_bench remote <key> <text> <count> <fifo> [gap-ms]\n"
                             "       x11_bench peer <text> <count> <program> [args...]\n");
        return 2;
    }
    if (std::strcmp(argv[1], "remote") == 0) return remote(argc, argv);
    Sink sink;
    if (!sink.open()) {
        std::fprintf(stderr, "x11_bench: no display\n");
        return 1;
    }
    std::vector<Sink::Round> rounds;
    const long long start = nowUs();
    const bool tap = std::strcmp(argv[1], "tap") == 0;
    if (std::strcmp(argv[1], "hotkey") == 0 || tap) {
        const KeySym ks = XStringToKeysym(argv[2]);
        const KeyCode kc = XKeysymToKeycode(sink.dpy, ks);
        const std::string want = unescape(argv[3]);
        const int count = std::atoi(argv[4]);
        const int gapMs = argc > 5 ? std::atoi(argv[5]) : 4;
        int ev, err, maj, min;
        if (!kc || !XTestQueryExtension(sink.dpy, &ev, &err, &maj, &min)) {
            std::fprintf(stderr, "x11_bench: no key %s or no XTEST\n", argv[2]);
            return 1;
        }
        sink.watchKey = ks;
        std::mt19937 rng(12345);
        for (int i = 0; i < count; ++i) {
            Sink::Round r;
            if (tap) {
                XTestFakeKeyEvent(sink.dpy, kc, True, CurrentTime);
                XSync(sink.dpy, False);
                const long long t0 = nowUs();
                XTestFakeKeyEvent(sink.dpy, kc, False, CurrentTime);
                XFlush(sink.dpy);
                sink.collect(r, want.size(), t0, 2000000);
                rounds.push_back(r);
                sink.drain(gapMs);
                usleep(static_cast<useconds_t>(rng() % 1000));
                continue;
            }
            const long long t0 = nowUs();
            XTestFakeKeyEvent(sink.dpy, kc, True, CurrentTime);
            XFlush(sink.dpy);
            sink.collect(r, want.size(), t0, 2000000);
            XTestFakeKeyEvent(sink.dpy, kc, False, CurrentTime);
            XFlush(sink.dpy);
            rounds.push_back(r);
            sink.drain(gapMs);
            usleep(static_cast<useconds_t>(rng() % 1000));
        }
        return report(rounds, want, nowUs() - start);
    }
    if (std::strcmp(argv[1], "peer") == 0) {
        const std::string want = unescape(argv[2]);
        const int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i) {
            Sink::Round r;
            const long long t0 = nowUs();
            pid_t pid;
            if (posix_spawnp(&pid, argv[4], nullptr, nullptr, argv + 4, environ) != 0) {
                std::perror("x11_bench: spawn");
                return 1;
            }
            sink.collect(r, want.size(), t0, 3000000);
            int st;
            waitpid(pid, &st, 0);
            rounds.push_back(r);
            sink.drain(4);
        }
        return report(rounds, want, nowUs() - start);
    }
    std::fprintf(stderr, "x11_bench: unknown mode %s\n", argv[1]);
    return 2;
}

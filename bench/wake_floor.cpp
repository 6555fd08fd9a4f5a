// The floor under the idle CPU figure: a process that does nothing but wake
// once a millisecond (a bare ppoll with a 1 ms timeout, as a 1 ms poll needs
// at the very least) and reports the CPU it used, as a share of one core.
//
//   wake_floor [seconds, default 10]
#include <poll.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {
double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }
double mono() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
}  // namespace

int main(int argc, char** argv) {
    const double span = argc > 1 ? std::atof(argv[1]) : 10.0;
    const timespec ms{0, 1000000};
    const double start = mono();
    long wakes = 0;
    while (mono() - start < span) {
        ppoll(nullptr, 0, &ms, nullptr);
        ++wakes;
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double cpu = seconds(ru.ru_utime) + seconds(ru.ru_stime);
    const double wall = mono() - start;
    std::printf("# %-18s %.2f %% of one core (%ld wakes in %.1f s, %.1f us each)\n", "bare 1 ms wakes",
                100.0 * cpu / wall, wakes, wall, 1e6 * cpu / static_cast<double>(wakes));
}

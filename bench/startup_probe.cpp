// Loaded into the program with LD_PRELOAD to break its start-up down: the
// CLOCK_MONOTONIC time, in nanoseconds, of the library's own start (the
// program's libraries are loaded by then), of the toolkit's connection to
// the X server, of each window mapped, and of the first image drawn after
// each map, is appended to the file named by GT_STARTUP_LOG, one
// "<what> <ns>" line each.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Cookie {
    unsigned sequence;
};
using Conn = void;

int logFd = -1;
bool drawnSinceMap = true;

void note(const char* what) {
    if (logFd < 0) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %lld\n", what,
                                static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    (void)!::write(logFd, line, static_cast<size_t>(n));
}

void drawn() {
    if (drawnSinceMap) return;
    drawnSinceMap = true;
    note("paint");
}

// The real function: next in the global scope, or in the library that a
// plugin loaded privately (Qt's X11 plugin brings libxcb-shm that way).
template <class Fn>
Fn real(const char* name, const char* library = "libxcb.so.1") {
    void* f = ::dlsym(RTLD_NEXT, name);
    if (!f)
        if (void* lib = ::dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) f = ::dlsym(lib, name);
    return reinterpret_cast<Fn>(f);
}

__attribute__((constructor)) void start() {
    if (const char* path = std::getenv("GT_STARTUP_LOG"))
        logFd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    note("loaded");
}

}  // namespace

extern "C" Conn* xcb_connect(const char* name, int* screen) {
    static auto fn = real<Conn* (*)(const char*, int*)>("xcb_connect");
    Conn* c = fn(name, screen);
    note("connected");
    return c;
}

extern "C" Cookie xcb_map_window(Conn* c, std::uint32_t w) {
    static auto fn = real<Cookie (*)(Conn*, std::uint32_t)>("xcb_map_window");
    note("map");
    drawnSinceMap = false;
    return fn(c, w);
}

extern "C" Cookie xcb_map_window_checked(Conn* c, std::uint32_t w) {
    static auto fn = real<Cookie (*)(Conn*, std::uint32_t)>("xcb_map_window_checked");
    note("map");
    drawnSinceMap = false;
    return fn(c, w);
}

extern "C" Cookie xcb_put_image(Conn* c, std::uint8_t format, std::uint32_t d, std::uint32_t gc, std::uint16_t w,
                                std::uint16_t h, std::int16_t x, std::int16_t y, std::uint8_t pad,
                                std::uint8_t depth, std::uint32_t len, const std::uint8_t* data) {
    static auto fn = real<Cookie (*)(Conn*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint16_t,
                                     std::uint16_t, std::int16_t, std::int16_t, std::uint8_t, std::uint8_t,
                                     std::uint32_t, const std::uint8_t*)>("xcb_put_image");
    drawn();
    return fn(c, format, d, gc, w, h, x, y, pad, depth, len, data);
}

extern "C" Cookie xcb_shm_put_image(Conn* c, std::uint32_t d, std::uint32_t gc, std::uint16_t tw, std::uint16_t th,
                                    std::uint16_t sx, std::uint16_t sy, std::uint16_t sw, std::uint16_t sh,
                                    std::int16_t dx, std::int16_t dy, std::uint8_t depth, std::uint8_t format,
                                    std::uint8_t sendEvent, std::uint32_t seg, std::uint32_t offset) {
    static auto fn = real<Cookie (*)(Conn*, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t,
                                     std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t,
                                     std::int16_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint32_t,
                                     std::uint32_t)>("xcb_shm_put_image", "libxcb-shm.so.0");
    drawn();
    return fn(c, d, gc, tw, th, sx, sy, sw, sh, dx, dy, depth, format, sendEvent, seg, offset);
}

extern "C" Cookie xcb_copy_area(Conn* c, std::uint32_t src, std::uint32_t dst, std::uint32_t gc, std::int16_t sx,
                                std::int16_t sy, std::int16_t dx, std::int16_t dy, std::uint16_t w, std::uint16_t h) {
    static auto fn = real<Cookie (*)(Conn*, std::uint32_t, std::uint32_t, std::uint32_t, std::int16_t, std::int16_t,
                                     std::int16_t, std::int16_t, std::uint16_t, std::uint16_t)>("xcb_copy_area");
    drawn();
    return fn(c, src, dst, gc, sx, sy, dx, dy, w, h);
}

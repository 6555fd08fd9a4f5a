#include "platform/x11/x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace gt::x11 {

namespace {

// A folder only this user can reach: a real folder (no link), ours, open to
// nobody else. Made with mode 0700 when asked and missing.
bool privateFolder(const std::string& path, bool create) {
    if (path.empty() || path[0] != '/') return false;
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

// The session's runtime folder; else a folder of ours in the temporary
// folder; else, where someone else has made that one first (anyone may make
// folders there) or opened it to others, one in the user's cache folder,
// which others cannot make. Says when it takes the last.
std::string runtimeFolder() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && privateFolder(xdg, false)) return xdg;
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string base = (tmpdir && tmpdir[0] == '/') ? tmpdir : "/tmp";
    std::string tmp = base + "/gm-tolvane-" + std::to_string(::getuid());
    if (privateFolder(tmp, true)) return tmp;
    std::string cache;
    if (const char* c = std::getenv("XDG_CACHE_HOME"); c && c[0] == '/') {
        cache = c;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        cache = std::string(home) + "/.cache";
        ::mkdir(cache.c_str(), 0700);
    }
    std::string own = cache.empty() ? std::string() : cache + "/gm-tolvane";
    if (own.empty() || !privateFolder(own, true)) {
        std::fprintf(stderr,
                     "gm-tolvane: la carpeta %s es de otro usuario o la pueden abrir otros, y no hay otra "
                     "carpeta propia: no se comprueba si el programa ya está abierto.\n",
                     tmp.c_str());
        return {};
    }
    std::fprintf(stderr,
                 "gm-tolvane: la carpeta %s es de otro usuario o la pueden abrir otros; no se usa. "
                 "El bloqueo de una sola copia va en %s.\n",
                 tmp.c_str(), own.c_str());
    return own;
}

// The display as a file-name part: ":1.0" and ":1" are the same server.
std::string displayKey() {
    const char* display = std::getenv("DISPLAY");
    std::string d = display ? display : "";
    const auto colon = d.rfind(':');
    if (colon != std::string::npos) {
        const auto dot = d.find('.', colon);
        if (dot != std::string::npos) d.erase(dot);
    }
    std::string key;
    for (char c : d) key += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
    return key;
}

std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string s;
    std::getline(in, s);
    return s;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::string displayProblem() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return "Gm Tolvane necesita un escritorio X11 y no lo encuentra: la variable DISPLAY no está definida.";
    Display* d = XOpenDisplay(name);
    if (!d) return std::string("Gm Tolvane necesita un escritorio X11 y no puede abrir la pantalla «") + name + "».";
    XCloseDisplay(d);
    return {};
}

std::string missingInputExtensions(Display* dpy) {
    if (!dpy) return "sin pantalla X11";
    int op = 0, ev = 0, err = 0;
    const bool xtest = XQueryExtension(dpy, "XTEST", &op, &ev, &err);
    const bool xinput = XQueryExtension(dpy, "XInputExtension", &op, &ev, &err);
    if (!xtest && !xinput) return "Sin XTEST ni XInputExtension: no se escriben teclas";
    if (!xtest) return "Sin XTEST: no se escriben teclas";
    // Keys are still read (by polling the keyboard) and typed.
    if (!xinput) return "Sin XInputExtension: teclado por sondeo";
    return {};
}

void settleSessionBus(Display* dpy) {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return;
    std::string address = "disabled:";
    // The bus an autolaunch started for this user, machine and display
    // announces itself by a selection with its address on the owner window.
    std::string machine = firstLine("/etc/machine-id");
    if (machine.empty()) machine = firstLine("/var/lib/dbus/machine-id");
    const passwd* pw = ::getpwuid(::getuid());
    if (dpy && pw && !machine.empty()) {
        const std::string name = std::string("_DBUS_SESSION_BUS_SELECTION_") + pw->pw_name + "_" + machine;
        const Atom sel = XInternAtom(dpy, name.c_str(), True);
        const Atom prop = XInternAtom(dpy, "_DBUS_SESSION_BUS_ADDRESS", True);
        const Window owner = (sel != None && prop != None) ? XGetSelectionOwner(dpy, sel) : None;
        if (owner != None) {
            // The owner may be gone by now: no error may end the program.
            XSync(dpy, False);
            auto old = XSetErrorHandler(ignoreErrors);
            Atom type = None;
            int format = 0;
            unsigned long n = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(dpy, owner, prop, 0, 1024, False, XA_STRING, &type, &format, &n, &after, &data) ==
                    Success &&
                data && format == 8 && n > 0)
                address.assign(reinterpret_cast<const char*>(data), n);
            if (data) XFree(data);
            XSync(dpy, False);
            XSetErrorHandler(old);
        }
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

// ---------------------------------------------------------------- one copy

SingleInstance::SingleInstance() {
    const std::string dir = runtimeFolder();
    if (dir.empty() || !display_.ok()) return;
    lockPath_ = dir + "/gm-tolvane-" + displayKey() + ".lock";
    // The copy that ends takes its lock file away, so the file locked may be
    // gone from the folder by the time its lock is had: then again, with
    // the file now there.
    for (int attempt = 0; attempt < 5; ++attempt) {
        lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd_ < 0) break;
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
            first_ = (errno != EWOULDBLOCK);
            break;
        }
        struct stat held {
        }, named{};
        if (::fstat(lockFd_, &held) == 0 && ::lstat(lockPath_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            locked_ = true;
            break;
        }
        ::close(lockFd_);
        lockFd_ = -1;
    }
    Display* d = display_.get();
    const std::string uid = std::to_string(::getuid());
    selection_ = XInternAtom(d, ("_GM_TOLVANE_" + uid).c_str(), False);
    showAtom_ = XInternAtom(d, "_GM_TOLVANE_SHOW", False);
}

SingleInstance::~SingleInstance() {
    if (window_ && display_.ok()) XDestroyWindow(display_.get(), window_);
    // Taken away while still held, so no later start locks a file that is
    // no longer the one in the folder (it looks again, above).
    if (locked_) ::unlink(lockPath_.c_str());
    if (lockFd_ >= 0) ::close(lockFd_);  // lets go of the lock
}

bool SingleInstance::askFirstToShow(int waitMs) {
    if (!display_.ok() || !selection_) return false;
    Display* d = display_.get();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const Window owner = XGetSelectionOwner(d, selection_);
        if (owner != None) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = owner;
            e.xclient.message_type = showAtom_;
            e.xclient.format = 32;
            XSync(d, False);
            auto old = XSetErrorHandler(ignoreErrors);
            // With no event mask the event goes to the window's own client.
            const Status ok = XSendEvent(d, owner, False, NoEventMask, &e);
            XSync(d, False);
            XSetErrorHandler(old);
            if (ok) return true;
        }
        // The first copy may still be starting (the lock comes before its window).
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool SingleInstance::claim() {
    if (!display_.ok() || !selection_) return false;
    Display* d = display_.get();
    window_ = XCreateWindow(d, DefaultRootWindow(d), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    XSetSelectionOwner(d, selection_, window_, CurrentTime);
    XFlush(d);
    return XGetSelectionOwner(d, selection_) == window_;
}

void SingleInstance::processEvents() {
    if (!display_.ok()) return;
    Display* d = display_.get();
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == ClientMessage && e.xclient.message_type == showAtom_ && onShow_) onShow_();
    }
}

}  // namespace gt::x11

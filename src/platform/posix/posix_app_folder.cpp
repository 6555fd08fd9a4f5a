#include "platform/posix/posix_app_folder.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace gt::posix {

namespace {

std::string executableFolder() {
    char buf[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return ".";
    std::string exe(buf, static_cast<std::size_t>(n));
    const auto slash = exe.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace

PosixAppFolder::PosixAppFolder(std::string programFolder) {
    std::string folder = programFolder.empty() ? executableFolder() : std::move(programFolder);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // W_OK also fails on a read-only mount, whoever runs the program.
    const bool writable = ::access(folder.c_str(), W_OK) == 0;
    decide(std::move(folder), writable, writable ? std::string() : userDataFolder());
}

std::string PosixAppFolder::userDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/gm-tolvane";  // relative ones are ignored
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home + "/.local/share/gm-tolvane";
}

}  // namespace gt::posix

// The notepad on the real Linux file store and folder, everything else fake.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "forms/notepad/frmQuests.h"
#include "platform/fake/fakes.h"
#include "platform/posix/posix_app_folder.h"
#include "platform/posix/posix_file_store.h"
#include "runtime/app.h"
#include "runtime/clock.h"
#include "forms/menu/frmCargar.h"
#include "forms/menu/frmMain.h"

namespace gt::test {

// A new folder under $TMPDIR (or /tmp); empty on failure.
inline std::string scratchFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    return ::mkdtemp(tmpl.data()) ? tmpl : std::string();
}

inline void removeAll(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Names in a folder, without "." and "..".
inline std::set<std::string> listFolder(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.insert(n);
        }
        ::closedir(d);
    }
    return names;
}

struct RealNotepad {
    fake::Fakes fakes;
    posix::PosixFileStore files;
    posix::PosixAppFolder folder;
    VirtualClock clock;
    std::unique_ptr<App> app;

    explicit RealNotepad(const std::string& programFolder) : folder(programFolder) {
        Services s = fakes.services();
        s.files = &files;
        s.appFolder = &folder;
        app = std::make_unique<App>(clock, s);
        app->start<frmCargar>();
        while (auto due = app->nextDue()) {
            if (h().loaded()) break;
            clock.set(*due);
            app->runDueTimers();
        }
        app->click(h(), h().design().slotOf("cmdQuests"));
    }
    frmMain& h() { return app->form<frmMain>(); }
    frmQuests& w() { return app->form<frmQuests>(); }
    int slot(const char* name, int index = -1) { return frmQuests::Design().slotOf(name, index); }
    std::string text() { return w().ctrl("txtContenido").text(); }
    void type(const std::string& t) { app->textEdited(w(), slot("txtContenido"), t); }
    void abrir() { app->click(w(), slot("cmdAbrir")); }
    void guardar() { app->click(w(), slot("cmdGuardar", 0)); }
    const std::vector<fake::ShownMessage>& messages() { return fakes.messageBox.shown; }
    std::string lastMessage() { return messages().empty() ? "" : messages().back().prompt; }
};

}  // namespace gt::test

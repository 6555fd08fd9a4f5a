// The notepad's save and open against real faults: a read-only folder, a
// read-only file, a full filesystem. Each fault is a tmpfs mount of this
// process's own (a private mount namespace), so it holds for root as well,
// who ignores permission bits. When a fault cannot be set up the test fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "real_files.h"

using namespace gt;
using test::listFolder;
using test::readFile;
using test::writeFile;

namespace {

std::string gSetupError;  // why the private mounts are not available

bool writeProc(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Root gets a mount namespace of its own; anyone else first becomes root of
// a user namespace. Must run before any thread exists.
std::string enterPrivateMounts() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Root without the right to mount (a confined container) tries the
    // user namespace as well.
    if (uid != 0 || ::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("unshare(user, mount): ") + std::strerror(errno);
        if (!writeProc("/proc/self/setgroups", "deny") ||
            !writeProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "cannot map the user into its namespace";
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("making mounts private: ") + std::strerror(errno);
    return {};
}

struct Faults : ::testing::Test {
    std::string base;                 // a folder of our own
    std::vector<std::string> mounts;  // undone in reverse order
    std::string oldXdg;
    bool hadXdg = false;

    void SetUp() override {
        ASSERT_TRUE(gSetupError.empty()) << "cannot set up the file faults: " << gSetupError;
        base = test::scratchFolder("gt-faults");
        ASSERT_FALSE(base.empty());
        if (const char* x = std::getenv("XDG_DATA_HOME")) hadXdg = true, oldXdg = x;
    }
    void TearDown() override {
        for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
        if (!base.empty()) test::removeAll(base);
        if (hadXdg) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }

    // A fresh tmpfs at base/<name>.
    std::string tmpfs(const std::string& name, const std::string& options) {
        const std::string dir = base + "/" + name;
        EXPECT_EQ(::mkdir(dir.c_str(), 0755), 0) << dir;
        EXPECT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()), 0)
            << "tmpfs " << options << ": " << std::strerror(errno);
        mounts.push_back(dir);
        return dir;
    }
    void makeReadOnly(const std::string& dir) {
        ASSERT_EQ(::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
        expectUnwritable(dir + "/probe");
    }
    void bindReadOnly(const std::string& file) {
        ASSERT_EQ(::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
        mounts.push_back(file);
        ASSERT_EQ(::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
        expectUnwritable(file);
    }
    // The fault is real: writing there fails even for us.
    static void expectUnwritable(const std::string& path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd >= 0) ::close(fd);
        ASSERT_LT(fd, 0) << "the fault did not take: " << path << " is writable";
        ASSERT_EQ(errno, EROFS);
    }
    static std::string mkdirs(const std::string& dir) {
        std::error_code e;
        std::filesystem::create_directories(dir, e);
        EXPECT_FALSE(e) << dir << ": " << e.message();
        return dir;
    }
};

TEST_F(Faults, ReadOnlyFolderKeepsTheOldFile) {
    const std::string ro = tmpfs("ro", "size=1m");
    const std::string prog = mkdirs(ro + "/programa");
    const std::string user = mkdirs(ro + "/xdg/gm-tolvane");
    writeFile(prog + "/quests.dat", "del programa\r\n");
    writeFile(user + "/quests.dat", "viejo\r\n");
    makeReadOnly(ro);
    ::setenv("XDG_DATA_HOME", (ro + "/xdg").c_str(), 1);

    test::RealNotepad n(prog);
    n.abrir();  // the program's folder cannot be written: the user's is used
    EXPECT_EQ(n.text(), "viejo");
    n.type("Marnoc\r\nAldana");
    n.guardar();
    EXPECT_EQ(n.text(), "Marnoc\r\nAldana");
    ASSERT_EQ(n.messages().size(), 1u);
    EXPECT_NE(n.lastMessage().find("No se pudo guardar \"" + user + "/quests.dat\": "
                                   "el archivo o su carpeta son de solo lectura"),
              std::string::npos)
        << n.lastMessage();
    EXPECT_EQ(readFile(user + "/quests.dat"), "viejo\r\n");
    EXPECT_EQ(readFile(prog + "/quests.dat"), "del programa\r\n");
    EXPECT_EQ(listFolder(user), std::set<std::string>{"quests.dat"});
    EXPECT_EQ(listFolder(prog), std::set<std::string>{"quests.dat"});

    // Neither can a new file be made there, nor a missing folder.
    posix::PosixFileStore store;
    EXPECT_EQ(store.replace(ro + "/xdg", "quests.dat", "x").fault, FileFault::ReadOnly);
    EXPECT_EQ(store.replace(ro + "/otra", "quests.dat", "x").fault, FileFault::ReadOnly);
    EXPECT_EQ(listFolder(ro + "/xdg"), std::set<std::string>{"gm-tolvane"});
}

TEST_F(Faults, ReadOnlyFileKeepsItsContent) {
    const std::string prog = tmpfs("rw", "size=1m");
    writeFile(prog + "/quests.dat", "viejo\r\n");
    bindReadOnly(prog + "/quests.dat");

    test::RealNotepad n(prog);
    n.type("nuevo");
    n.guardar();
    EXPECT_EQ(n.text(), "nuevo");
    EXPECT_NE(n.lastMessage().find("solo lectura"), std::string::npos) << n.lastMessage();
    EXPECT_EQ(readFile(prog + "/quests.dat"), "viejo\r\n");
    EXPECT_EQ(listFolder(prog), std::set<std::string>{"quests.dat"});
    n.abrir();  // reading it still works
    EXPECT_EQ(n.text(), "viejo");
}

TEST_F(Faults, FullFilesystemKeepsTheOldFile) {
    const struct {
        const char* options;     // what fills up
        std::size_t textBytes;
    } cases[] = {
        {"size=64k", 256 * 1024},  // the data blocks, in the middle of the write
        {"nr_inodes=2", 10},       // the inodes: not even the temporary file can be made
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string prog = tmpfs("full" + std::to_string(i++), c.options);
        writeFile(prog + "/quests.dat", "viejo\r\n");
        ASSERT_EQ(readFile(prog + "/quests.dat"), "viejo\r\n");

        test::RealNotepad n(prog);
        const std::string text(c.textBytes, 'x');
        n.type(text);
        n.guardar();
        EXPECT_EQ(n.text(), text);
        ASSERT_EQ(n.messages().size(), 1u);
        EXPECT_NE(n.lastMessage().find("no queda espacio en el disco"), std::string::npos)
            << n.lastMessage();
        EXPECT_EQ(readFile(prog + "/quests.dat"), "viejo\r\n");
        EXPECT_EQ(listFolder(prog), std::set<std::string>{"quests.dat"});
    }
}

TEST_F(Faults, UnwritableProgramFolderUsesTheUserDataFolder) {
    const std::string ro = tmpfs("programa", "size=1m");
    writeFile(ro + "/quests.dat", "del programa\r\n");
    makeReadOnly(ro);
    const std::string xdg = tmpfs("xdg", "size=1m");
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);

    test::RealNotepad n(ro);
    // Before anything is saved, the list beside the program is what opens.
    n.abrir();
    EXPECT_EQ(n.text(), "del programa");
    n.type("Marnoc");
    n.guardar();
    EXPECT_EQ(readFile(xdg + "/gm-tolvane/quests.dat"), "Marnoc\r\n");
    EXPECT_EQ(readFile(ro + "/quests.dat"), "del programa\r\n");
    // The first such save says where it went, naming both files; once.
    ASSERT_EQ(n.messages().size(), 1u);
    EXPECT_NE(n.lastMessage().find(xdg + "/gm-tolvane/quests.dat"), std::string::npos) << n.lastMessage();
    EXPECT_NE(n.lastMessage().find(ro + "/quests.dat"), std::string::npos) << n.lastMessage();
    n.guardar();
    EXPECT_EQ(n.messages().size(), 1u);
    n.type("");
    n.abrir();
    EXPECT_EQ(n.text(), "Marnoc");
}

}  // namespace

int main(int argc, char** argv) {
    gSetupError = enterPrivateMounts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

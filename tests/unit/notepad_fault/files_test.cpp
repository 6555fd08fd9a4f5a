#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "real_files.h"

using namespace gt;
using test::listFolder;
using test::readFile;
using test::writeFile;

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
struct Files : ::testing::Test {
    std::string dir;
    void SetUp() override {
        dir = test::scratchFolder("gt-files");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { test::removeAll(dir); }
};

TEST_F(Files, GuardarWritesExactlyTheBytesAndLeavesNothingElse) {
    test::RealNotepad n(dir);
    n.type("Se\xC3\xB1or \xE2\x82\xAC");
    n.guardar();
    EXPECT_EQ(readFile(dir + "/quests.dat"), "Se\xF1or \x80\r\n");
    n.type("");
    n.guardar();
    EXPECT_EQ(readFile(dir + "/quests.dat"), "\r\n");
    EXPECT_EQ(listFolder(dir), std::set<std::string>{"quests.dat"});
    EXPECT_TRUE(n.messages().empty());
}

TEST_F(Files, ASaveClearsAwayTemporariesLeftByCutShortSaves) {
    // A process number that cannot be running: past the kernel's limit.
    const std::string dead = dir + "/.quests.dat.tmp-2147483646-1";
    const std::string fresh = dir + "/.quests.dat.tmp-2147483646-2";
    const std::string live = dir + "/.quests.dat.tmp-1-1";  // init never ends
    const std::string other = dir + "/.notas.dat.tmp-2147483646-1";
    for (const auto& p : {dead, fresh, live, other}) writeFile(p, "medio escrito");
    const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    for (const auto& p : {dead, live, other}) ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), old, 0), 0);

    test::RealNotepad n(dir);
    n.type("nuevo");
    n.guardar();
    EXPECT_EQ(readFile(dir + "/quests.dat"), "nuevo\r\n");
    // Gone: the old one of a dead process. Kept: a recent one (its save may
    // still be running on another machine), a live process's, another file's.
    EXPECT_EQ(listFolder(dir), (std::set<std::string>{"quests.dat", ".quests.dat.tmp-2147483646-2",
                                                      ".quests.dat.tmp-1-1", ".notas.dat.tmp-2147483646-1"}));
}

TEST(TemporaryName, TellsWhichProcessWroteATemporary) {
    EXPECT_EQ(temporaryName("quests.dat", 4242, 7), ".quests.dat.tmp-4242-7");
    EXPECT_EQ(temporaryProcess(temporaryName("quests.dat", 4242, 7), "quests.dat"), 4242u);
    const struct {
        const char* entry;
        unsigned long process;
    } cases[] = {
        {".quests.dat.tmp-12-3", 12},
        {".quests.dat.tmp-2147483647-1", 2147483647},
        {".quests.dat.tmp-2147483648-1", 0},  // no process has that number
        {".quests.dat.tmp-99999999999999999999999-1", 0},
        {".quests.dat.tmp-12-", 0},
        {".quests.dat.tmp-12", 0},
        {".quests.dat.tmp--3", 0},
        {".quests.dat.tmp-12-3x", 0},
        {".quests.dat.tmp-x12-3", 0},
        {".quests.datx.tmp-12-3", 0},  // another file's
        {".quests.da.tmp-12-3", 0},
        {"quests.dat.tmp-12-3", 0},
        {".quests.dat", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(temporaryProcess(c.entry, "quests.dat"), c.process) << c.entry;
}

TEST(TemporaryName, OnlyOldTemporariesOfProcessesThatAreGoneAreStale) {
    const long long old = 10 * 60, recent = 10 * 60 - 1;
    const std::vector<FolderEntry> entries = {
        {".quests.dat.tmp-12-1", true, old},      // stale
        {".quests.dat.tmp-12-2", true, recent},   // its save may still run on another machine
        {".quests.dat.tmp-13-1", true, old},      // a process that runs
        {".quests.dat.tmp-7-1", true, old},       // our own
        {".quests.dat.tmp-12-3", false, old},     // a link or folder under that name
        {".notas.dat.tmp-12-1", true, old},       // another file's
        {"quests.dat", true, old},
    };
    const auto gone = [](unsigned long pid) { return pid != 13; };
    EXPECT_EQ(staleTemporaries(entries, "quests.dat", 7, gone), std::vector<std::string>{".quests.dat.tmp-12-1"});
}

// The file's stamp: one stat, which tells a save by rename, an append and a
// write in place of the same size.
TEST_F(Files, TheStampTellsAnotherProgramsSave) {
    posix::PosixFileStore fs;
    FileStamp missing;
    ASSERT_TRUE(fs.stamp(dir, "quests.dat", missing).ok());
    EXPECT_FALSE(missing.exists);
    ASSERT_TRUE(fs.replace(dir, "quests.dat", "Ana, Beto\r\n").ok());
    FileStamp saved, again;
    ASSERT_TRUE(fs.stamp(dir, "quests.dat", saved).ok());
    ASSERT_TRUE(fs.stamp(dir, "quests.dat", again).ok());
    EXPECT_EQ(diskChange(saved, again), DiskChange::Same);
    EXPECT_EQ(saved.size, 11u);

    ASSERT_TRUE(fs.replace(dir, "quests.dat", "Ana, Beto, Dora\r\n").ok());
    FileStamp replaced;
    ASSERT_TRUE(fs.stamp(dir, "quests.dat", replaced).ok());
    EXPECT_EQ(diskChange(saved, replaced), DiskChange::Replaced);

    std::ofstream(dir + "/quests.dat", std::ios::binary | std::ios::app) << "Zed";
    FileStamp appended;
    ASSERT_TRUE(fs.stamp(dir, "quests.dat", appended).ok());
    EXPECT_EQ(diskChange(replaced, appended), DiskChange::Changed);

    const timespec later[2] = {{0, UTIME_OMIT}, {appended.written / 1000000000 + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir + "/quests.dat").c_str(), later, 0), 0);
    FileStamp touched;
    ASSERT_TRUE(fs.stamp(dir, "quests.dat", touched).ok());
    EXPECT_EQ(diskChange(appended, touched), DiskChange::Changed);

    ASSERT_EQ(::unlink((dir + "/quests.dat").c_str()), 0);
    FileStamp gone;
    ASSERT_TRUE(fs.stamp(dir, "quests.dat", gone).ok());
    EXPECT_EQ(diskChange(touched, gone), DiskChange::Deleted);
}

// Every error the Linux store tells apart, in the program's own words; the
// rest by the system's number, never in the system's English.
TEST(FileFaults, EveryErrnoIsToldInSpanish) {
    const struct {
        int err;
        const char* says;
    } cases[] = {
        {ENOENT, "el archivo no existe"},
        {ENOTDIR, "una de sus carpetas es en realidad un archivo"},
        {EACCES, "no hay permiso"},
        {EPERM, "no hay permiso"},
        {EROFS, "solo lectura"},
        {ENOSPC, "no queda espacio"},
        {EDQUOT, "no queda espacio"},
        {EFBIG, "no queda espacio"},
        {ETXTBSY, "otro programa est\xC3\xA1 usando"},
        {EBUSY, "otro programa est\xC3\xA1 usando"},
        {EISDIR, "no es un archivo"},
        {ENXIO, "no es un archivo"},
        {ENODEV, "no es un archivo"},
        {ELOOP, "enlaces simb\xC3\xB3licos"},
        {ENAMETOOLONG, "m\xC3\xA1s largo de lo que el sistema admite"},
        {EILSEQ, "caracteres que el sistema no admite"},
        {EIO, "el disco fall\xC3\xB3"},
        {EMFILE, "demasiados archivos abiertos"},
        {ENFILE, "demasiados archivos abiertos"},
        {ENOMEM, "no queda memoria"},
        {ESTALE, "carpeta de red"},
        {ENOTCONN, "carpeta de red"},
        {EHOSTDOWN, "carpeta de red"},
        {ETIMEDOUT, "carpeta de red"},
        {EXDEV, "error del sistema n\xC3\xBAmero 18"},
    };
    for (const auto& c : cases) {
        const std::string said = frmQuests::reason(posix::PosixFileStore::fromErrno(c.err));
        EXPECT_NE(said.find(c.says), std::string::npos) << c.err << ": " << said;
        EXPECT_EQ(said.find(std::strerror(c.err)), std::string::npos) << c.err << ": " << said;
    }
}

// A data folder that is a file is named as such, with the path.
TEST_F(Files, ADataFolderThatIsAFileIsNamedSo) {
    writeFile(dir + "/datos", "no soy una carpeta");
    posix::PosixFileStore fs;
    EXPECT_EQ(fs.replace(dir + "/datos/gm-tolvane", "quests.dat", "x").fault, FileFault::FolderIsFile);
    std::string b;
    EXPECT_EQ(fs.readAll(dir + "/datos/gm-tolvane", "quests.dat", b).fault, FileFault::FolderIsFile);
}

TEST_F(Files, AReplacedFileKeepsItsPermissions) {
    writeFile(dir + "/quests.dat", "viejo\r\n");
    ASSERT_EQ(::chmod((dir + "/quests.dat").c_str(), 0640), 0);
    test::RealNotepad n(dir);
    n.type("nuevo");
    n.guardar();
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/quests.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(dir + "/quests.dat"), "nuevo\r\n");
}

TEST_F(Files, AbrirReadsTheFileLineByLine) {
    writeFile(dir + "/quests.dat", "uno\r\ndos\rtres\ncuatro");
    test::RealNotepad n(dir);
    n.abrir();
    EXPECT_EQ(n.text(), "uno\r\ndos\r\ntres\ncuatro");
    n.guardar();
    EXPECT_EQ(readFile(dir + "/quests.dat"), "uno\r\ndos\rtres\ncuatro");
}

TEST_F(Files, AMissingFileKeepsTheTextAndSaysWhy) {
    test::RealNotepad n(dir);
    n.type("Marnoc");
    n.abrir();
    EXPECT_EQ(n.text(), "Marnoc");
    EXPECT_NE(n.lastMessage().find(dir + "/quests.dat\": el archivo no existe"), std::string::npos)
        << n.lastMessage();
    EXPECT_TRUE(listFolder(dir).empty());
}

// A folder under the file's name cannot be opened as a file, whoever runs
// the program (root included).
TEST_F(Files, ANameThatIsNoFileCannotBeOpenedOrReplaced) {
    ASSERT_EQ(::mkdir((dir + "/quests.dat").c_str(), 0755), 0);
    writeFile(dir + "/quests.dat/dentro", "x");
    test::RealNotepad n(dir);
    n.type("Marnoc");
    n.abrir();
    EXPECT_EQ(n.text(), "Marnoc");
    EXPECT_NE(n.lastMessage().find("ese nombre no es un archivo"), std::string::npos);
    n.guardar();
    ASSERT_EQ(n.messages().size(), 2u);
    EXPECT_NE(n.lastMessage().find("No se pudo guardar"), std::string::npos);
    EXPECT_EQ(n.text(), "Marnoc");
    EXPECT_EQ(readFile(dir + "/quests.dat/dentro"), "x");
    EXPECT_EQ(listFolder(dir), std::set<std::string>{"quests.dat"});
}

TEST_F(Files, UnencodableCharactersLeaveTheFileUntouched) {
    writeFile(dir + "/quests.dat", "viejo\r\n");
    test::RealNotepad n(dir);
    n.type("\xE6\xBC\xA2");
    n.guardar();
    EXPECT_EQ(readFile(dir + "/quests.dat"), "viejo\r\n");
    EXPECT_NE(n.lastMessage().find("U+6F22"), std::string::npos);
    EXPECT_EQ(listFolder(dir), std::set<std::string>{"quests.dat"});
}

TEST_F(Files, TheUserDataFolderComesFromXdgOrHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    EXPECT_EQ(posix::PosixAppFolder::userDataFolder(), dir + "/xdg/gm-tolvane");
    ::setenv("XDG_DATA_HOME", "relativo", 1);  // not absolute: ignored
    ::setenv("HOME", (dir + "/casa/").c_str(), 1);
    EXPECT_EQ(posix::PosixAppFolder::userDataFolder(), dir + "/casa/.local/share/gm-tolvane");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(posix::PosixAppFolder::userDataFolder(), dir + "/casa/.local/share/gm-tolvane");
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    else ::unsetenv("HOME");

    posix::PosixAppFolder writable(dir + "/");
    EXPECT_EQ(writable.path(), dir);
    EXPECT_EQ(writable.dataPath(), dir);
}

TEST_F(Files, AMissingFolderIsCreatedOnSave) {
    posix::PosixFileStore store;
    const std::string folder = dir + "/a/b/gm-tolvane";
    ASSERT_TRUE(store.replace(folder, "quests.dat", "x\r\n").ok());
    EXPECT_EQ(readFile(folder + "/quests.dat"), "x\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace

namespace {

struct Links : ::testing::Test {
    std::string dir;
    void SetUp() override {
        dir = test::scratchFolder("gt-links");
        ASSERT_FALSE(dir.empty());
        ASSERT_EQ(::mkdir((dir + "/juego").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((dir + "/listas").c_str(), 0755), 0);
    }
    void TearDown() override { test::removeAll(dir); }
    bool isLink(const std::string& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
};

// A quests.dat that is a symbolic link (relative, absolute, a link to a
// link) stays a link; the file at its end gets the new text, replaced whole
// through a temporary beside it.
TEST_F(Links, GuardarWritesThroughALinkAndKeepsIt) {
    const struct {
        const char* link;  // what quests.dat points at
        const char* also;  // a second link on the way, if any
    } cases[] = {
        {"../listas/torneo.txt", nullptr},
        {"@/listas/torneo.txt", nullptr},
        {"../listas/paso", "torneo.txt"},
    };
    for (const auto& c : cases) {
        const std::string target = dir + "/listas/torneo.txt";
        writeFile(target, "viejo\r\n");
        std::string to = c.link;
        if (to[0] == '@') to = dir + to.substr(1);
        ::unlink((dir + "/juego/quests.dat").c_str());
        ::unlink((dir + "/listas/paso").c_str());
        ASSERT_EQ(::symlink(to.c_str(), (dir + "/juego/quests.dat").c_str()), 0);
        if (c.also) {
            ASSERT_EQ(::symlink(c.also, (dir + "/listas/paso").c_str()), 0);
        }

        test::RealNotepad n(dir + "/juego");
        n.abrir();
        EXPECT_EQ(n.text(), "viejo");
        n.type("nuevo");
        n.guardar();
        EXPECT_TRUE(n.messages().empty()) << n.lastMessage();
        EXPECT_TRUE(isLink(dir + "/juego/quests.dat")) << c.link;
        EXPECT_EQ(readFile(target), "nuevo\r\n") << c.link;
        EXPECT_EQ(listFolder(dir + "/juego"), std::set<std::string>{"quests.dat"});
        std::set<std::string> want{"torneo.txt"};
        if (c.also) want.insert("paso");
        EXPECT_EQ(listFolder(dir + "/listas"), want);
    }
}

// A link to nothing: no file is made anywhere and the link stays; the
// message names where it points.
TEST_F(Links, ALinkToNothingIsRefusedAndNamed) {
    const std::string missing = dir + "/listas/borrado.txt";
    ASSERT_EQ(::symlink(missing.c_str(), (dir + "/juego/quests.dat").c_str()), 0);
    test::RealNotepad n(dir + "/juego");
    n.type("nuevo");
    n.guardar();
    ASSERT_EQ(n.messages().size(), 1u);
    EXPECT_NE(n.lastMessage().find("es un enlace a \"" + missing + "\", que no existe"), std::string::npos)
        << n.lastMessage();
    EXPECT_TRUE(isLink(dir + "/juego/quests.dat"));
    EXPECT_TRUE(listFolder(dir + "/listas").empty());
    EXPECT_EQ(listFolder(dir + "/juego"), std::set<std::string>{"quests.dat"});
    EXPECT_EQ(n.text(), "nuevo");
}

}  // namespace

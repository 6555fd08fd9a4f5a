// The Windows file, folder and host services, run under Wine by
// scripts/stages/36-win32-files.sh: a save replaces the file whole, a
// read-only or held file stays as it was with no temporary file left, what
// saves cut short left behind is cleared away, the ANSI code page refuses
// what it cannot hold, and quests.dat as other editors leave it is read and
// saved as it came.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../notepad/quests_cases.h"
#include "forms/notepad/quests_codec.h"
#include "forms/pcinfo/local_address.h"
#include "platform/win32/win32_app_folder.h"
#include "platform/win32/win32_file_store.h"
#include "platform/win32/win32_host_info.h"

using namespace gt;

namespace {

int failures = 0;

#define CHECK(c)                                                            \
    do {                                                                    \
        if (!(c)) {                                                         \
            std::printf("FAILED %s:%d: %s\n", __FILE__, __LINE__, #c);      \
            ++failures;                                                     \
        }                                                                   \
    } while (0)

std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW fd;
    const HANDLE h = FindFirstFileW(win32::widen(folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring n = fd.cFileName;
        if (n != L"." && n != L"..") names.push_back(win32::narrow(n));
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

std::string read(win32::Win32FileStore& fs, const std::string& dir) {
    std::string b;
    CHECK(fs.readAll(dir, "quests.dat", b).ok());
    return b;
}

void savesAndOpens(const std::string& dir) {
    win32::Win32FileStore fs;
    const std::string folder = dir + "\\nueva\\carpeta";  // made on the first save
    CHECK(fs.replace(folder, "quests.dat", "abc\r\n").ok());
    CHECK(read(fs, folder) == "abc\r\n");
    CHECK(fs.replace(folder, "quests.dat", "\r\n").ok());
    CHECK(read(fs, folder) == "\r\n");
    CHECK(listFolder(folder) == std::vector<std::string>{"quests.dat"});
    std::string b = "sin tocar";
    CHECK(fs.readAll(folder, "otro.dat", b).fault == FileFault::NotFound);
    CHECK(b == "sin tocar");
    CHECK(fs.readAll(dir, "nueva", b).fault == FileFault::NotAFile);
    CHECK(fs.replace(dir, "nueva", "x").fault == FileFault::NotAFile);
}

// The errors the Windows store tells apart, each to the fault the notepad
// words in Spanish; the rest by number only.
void faultsByError() {
    const struct {
        DWORD error;
        FileFault fault;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, FileFault::NotFound}, {ERROR_PATH_NOT_FOUND, FileFault::NotFound},
        {ERROR_BAD_NETPATH, FileFault::NotFound}, {ERROR_BAD_NET_NAME, FileFault::NotFound},
        {ERROR_INVALID_DRIVE, FileFault::NotFound}, {ERROR_ACCESS_DENIED, FileFault::AccessDenied},
        {ERROR_WRITE_PROTECT, FileFault::ReadOnly}, {ERROR_DISK_FULL, FileFault::NoSpace},
        {ERROR_HANDLE_DISK_FULL, FileFault::NoSpace}, {ERROR_FILE_TOO_LARGE, FileFault::NoSpace},
        {ERROR_SHARING_VIOLATION, FileFault::InUse}, {ERROR_LOCK_VIOLATION, FileFault::InUse},
        {ERROR_USER_MAPPED_FILE, FileFault::InUse}, {ERROR_DIRECTORY, FileFault::NotAFile},
        {ERROR_CANT_RESOLVE_FILENAME, FileFault::LinkLoop}, {ERROR_FILENAME_EXCED_RANGE, FileFault::NameTooLong},
        {ERROR_BUFFER_OVERFLOW, FileFault::NameTooLong}, {ERROR_INVALID_NAME, FileFault::BadName},
        {ERROR_BAD_PATHNAME, FileFault::BadName}, {ERROR_CRC, FileFault::DiskError},
        {ERROR_READ_FAULT, FileFault::DiskError}, {ERROR_WRITE_FAULT, FileFault::DiskError},
        {ERROR_GEN_FAILURE, FileFault::DiskError}, {ERROR_IO_DEVICE, FileFault::DiskError},
        {ERROR_TOO_MANY_OPEN_FILES, FileFault::TooManyFiles}, {ERROR_NOT_ENOUGH_MEMORY, FileFault::NoMemory},
        {ERROR_OUTOFMEMORY, FileFault::NoMemory}, {ERROR_NETNAME_DELETED, FileFault::NetworkLost},
        {ERROR_UNEXP_NET_ERR, FileFault::NetworkLost}, {ERROR_NETWORK_UNREACHABLE, FileFault::NetworkLost},
        {ERROR_SEM_TIMEOUT, FileFault::NetworkLost},
    };
    for (const auto& c : cases) CHECK(win32::Win32FileStore::fromError(c.error).fault == c.fault);
    const FileStatus other = win32::Win32FileStore::fromError(ERROR_NOT_SAME_DEVICE);
    CHECK(other.fault == FileFault::Other && other.detail == "17");
}

// The stamp tells a save by rename, an append and a deletion.
void stamps(const std::string& dir) {
    win32::Win32FileStore fs;
    const std::string folder = dir + "\\sellos";
    FileStamp missing, saved, again, replaced, appended, gone;
    CHECK(fs.stamp(folder, "quests.dat", missing).ok() && !missing.exists);
    CHECK(fs.replace(folder, "quests.dat", "Ana, Beto\r\n").ok());
    CHECK(fs.stamp(folder, "quests.dat", saved).ok() && saved.exists && saved.size == 11);
    CHECK(fs.stamp(folder, "quests.dat", again).ok());
    CHECK(diskChange(saved, again) == DiskChange::Same);
    CHECK(fs.replace(folder, "quests.dat", "Ana, Beto, Dora\r\n").ok());
    CHECK(fs.stamp(folder, "quests.dat", replaced).ok());
    CHECK(diskChange(saved, replaced) == DiskChange::Replaced);
    const std::wstring path = win32::widen(folder + "\\quests.dat");
    const HANDLE h = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    CHECK(h != INVALID_HANDLE_VALUE);
    DWORD wrote = 0;
    CHECK(WriteFile(h, "Zed", 3, &wrote, nullptr) && wrote == 3);
    CloseHandle(h);
    CHECK(fs.stamp(folder, "quests.dat", appended).ok());
    CHECK(diskChange(replaced, appended) == DiskChange::Changed);
    CHECK(DeleteFileW(path.c_str()));
    CHECK(fs.stamp(folder, "quests.dat", gone).ok());
    CHECK(diskChange(appended, gone) == DiskChange::Deleted);
}

void faultsKeepTheOldFile(const std::string& scratch) {
    win32::Win32FileStore fs;
    const std::string dir = scratch + "\\faltas";
    CHECK(fs.replace(dir, "quests.dat", "viejo\r\n").ok());
    const std::wstring path = win32::widen(fs.pathOf(dir, "quests.dat"));

    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    CHECK(fs.replace(dir, "quests.dat", "nuevo\r\n").fault == FileFault::ReadOnly);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    CHECK(read(fs, dir) == "viejo\r\n");

    // Held open by another program that shares nothing: the bounded retry
    // gives up and says so.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    CHECK(h != INVALID_HANDLE_VALUE);
    const DWORD start = GetTickCount();
    const FileStatus held = fs.replace(dir, "quests.dat", "nuevo\r\n");
    const DWORD waited = GetTickCount() - start;
    CloseHandle(h);
    CHECK(held.fault == FileFault::InUse);
    CHECK(waited < 5000);
    CHECK(read(fs, dir) == "viejo\r\n");
    CHECK(listFolder(dir) == std::vector<std::string>{"quests.dat"});
}

// A save clears away what saves cut short left behind: an old temporary of
// a process that is gone, never a recent one or another file's.
void sweepsTemporariesOfCutShortSaves(const std::string& scratch) {
    win32::Win32FileStore fs;
    const std::string dir = scratch + "\\restos";
    CreateDirectoryW(win32::widen(dir).c_str(), nullptr);
    // Process numbers are multiples of four: none has this one.
    const std::string dead = ".quests.dat.tmp-2147483646-1", fresh = ".quests.dat.tmp-2147483646-2",
                      other = ".notas.dat.tmp-2147483646-1";
    FILETIME old{};
    GetSystemTimeAsFileTime(&old);
    ULARGE_INTEGER t{{old.dwLowDateTime, old.dwHighDateTime}};
    t.QuadPart -= 3600ULL * 10000000ULL;  // an hour ago
    old = {t.LowPart, t.HighPart};
    for (const std::string& n : {dead, fresh, other}) {
        const HANDLE h = CreateFileW(win32::widen(dir + "\\" + n).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        CHECK(h != INVALID_HANDLE_VALUE);
        DWORD wrote = 0;
        WriteFile(h, "medio", 5, &wrote, nullptr);
        if (n != fresh) CHECK(SetFileTime(h, nullptr, nullptr, &old));
        CloseHandle(h);
    }
    CHECK(fs.replace(dir, "quests.dat", "nuevo\r\n").ok());
    std::vector<std::string> left = listFolder(dir);
    std::sort(left.begin(), left.end());
    CHECK((left == std::vector<std::string>{other, fresh, "quests.dat"}));
}

void codePage() {
    const win32::Win32AnsiCodePage cp(1252);
    std::vector<char32_t> bad;
    CHECK(cp.fromUtf8("Se\xC3\xB1or \xE2\x82\xAC", bad) == "Se\xF1or \x80");
    CHECK(bad.empty());
    // U+0101 would become "a" by best fit; it is refused instead.
    cp.fromUtf8("a\xD0\x96 \xF0\x9F\x98\x80 \xC4\x81 \xD0\x96", bad);
    CHECK((bad == std::vector<char32_t>{0x0416, 0x1F600, 0x0101}));
    bad.clear();
    cp.fromUtf8("roto \xC3", bad);
    CHECK((bad == std::vector<char32_t>{0xFFFD}));

    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    bad.clear();
    CHECK(cp.fromUtf8(cp.toUtf8(all), bad) == all);
    CHECK(bad.empty());

    // Every byte decodes as the system converts it, in single-byte code
    // pages (read from a table) and a double-byte one alike.
    all.insert(all.begin(), '\0');
    for (const unsigned page : {1252u, 1251u, 1253u, 437u, 932u}) {
        const int n = MultiByteToWideChar(page, 0, all.data(), static_cast<int>(all.size()), nullptr, 0);
        std::wstring w(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(page, 0, all.data(), static_cast<int>(all.size()), w.data(), n);
        CHECK(win32::Win32AnsiCodePage(page).toUtf8(all) == win32::narrow(w));
    }

    const win32::Win32AnsiCodePage system;
    CHECK(system.codePage() == GetACP());
}

// The files of every other editor, read and saved through the system's
// conversion: the same table as the unit tests.
void questsFiles() {
    const win32::Win32AnsiCodePage cp(1252);
    for (const auto& c : test::questsCases()) {
        const int before = failures;
        quests::FileFormat format;
        const std::string text = quests::decode(c.file, cp, &format);
        CHECK(text == c.text);
        CHECK(quests::encode(text, format, cp).bytes == c.file);
        TextBuffer box;
        box.assign(text);
        CHECK(box.replace(box.lineStart(c.line), 0, c.typed));
        format.edited(c.line, c.line, test::breaksIn(c.typed));
        const quests::Encoded edited = quests::encode(box, format, cp);
        CHECK(edited.ok() && edited.bytes == c.edited);
        for (std::size_t cut = 0; cut <= c.file.size(); ++cut) {
            quests::FileFormat parts;
            int restarts = 0;
            CHECK(test::decodeInParts(c.file, {cut}, cp, parts, restarts) == text);
        }
        if (failures != before) std::printf("  in: %s\n", c.what);
    }
}

void folders() {
    win32::Win32AppFolder here;
    CHECK(!here.path().empty());
    CHECK(here.dataPath() == here.path());  // a writable folder is used as it is
    const std::string user = win32::Win32AppFolder::userDataFolder();
    CHECK(user.size() > 11 && user.substr(user.size() - 11) == "\\Gm Tolvane");
}

void host() {
    win32::Win32HostInfo info;
    const auto name = info.localHostName();
    const auto interfaces = info.ipv4Interfaces();
    const auto ip = interfaces ? std::optional(pcinfo::chooseLocalIpv4(*interfaces)) : std::nullopt;
    CHECK(name && !name->empty());
    CHECK(ip && std::count(ip->begin(), ip->end(), '.') == 3);
    std::printf("host %s, address %s\n", name ? name->c_str() : "?", ip ? ip->c_str() : "?");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: %s <scratch folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    savesAndOpens(dir);
    faultsKeepTheOldFile(dir);
    stamps(dir);
    faultsByError();
    sweepsTemporariesOfCutShortSaves(dir);
    codePage();
    questsFiles();
    folders();
    host();
    std::printf(failures ? "%d checks FAILED\n" : "all checks passed\n", failures);
    return failures ? 1 : 0;
}

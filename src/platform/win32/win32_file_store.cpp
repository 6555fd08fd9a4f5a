/*
 * Reads, stamps and replaces files by folder and name, turning Windows error codes into FileStatus
 * through fromError. Reading goes through openToRead, either whole or through a Win32Reader that
 * takes over the open handle. Replacing creates missing folders, follows a symbolic link to its
 * file, writes and flushes a temporary beside that file, closes it and moves it over the old one.
 * Only after a successful move are stale temporaries swept. Until the move succeeds the old file
 * is left as it was.
 */
#include "platform/win32/win32_file_store.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace gt::win32 {

namespace {

// Closes a handle on every way out unless released.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    // Hands the handle to the caller, who must close it; the destructor then finds
    // INVALID_HANDLE_VALUE and does nothing.
    HANDLE release() {
        HANDLE r = h;
        h = INVALID_HANDLE_VALUE;
        return r;
    }
};

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Creates `folder` and any missing parents.
DWORD makeFolders(const std::wstring& folder) {
    const DWORD attrs = GetFileAttributesW(folder.c_str());
    // A file standing where a folder is needed gives ERROR_DIRECTORY, which fromError reports as
    // NotAFile.
    if (attrs != INVALID_FILE_ATTRIBUTES) return (attrs & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_SUCCESS : ERROR_DIRECTORY;
    // Parents come first, by recursion. For a missing "C:\a\b" the call for "C:\a" runs before "b"
    // is created, and that call goes no higher because a colon stands before its last separator.
    const auto sep = folder.find_last_of(L"\\/");
    // Stop at a drive ("C:") or a server share's root.
    if (sep != std::wstring::npos && sep > 0 && folder[sep - 1] != L':' && !isSeparator(folder[sep - 1])) {
        if (const DWORD e = makeFolders(folder.substr(0, sep)); e != ERROR_SUCCESS) return e;
    }
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
        const DWORD e = GetLastError();
        // Another process may have created the folder since the attribute check, which serves just
        // as well.
        if (e != ERROR_ALREADY_EXISTS) return e;
    }
    return ERROR_SUCCESS;
}

// Writes everything or returns the error that stopped it. WriteFile counts in a DWORD, so large
// data goes in pieces of at most 1 GiB: 2.5 GiB takes writes of 1, 1 and 0.5 when each is taken in
// full.
DWORD writeAll(HANDLE h, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t left = bytes.size() - done;
        const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) return GetLastError();
        // A successful write of nothing would repeat this loop forever, so it counts as a full
        // disk.
        if (written == 0) return ERROR_DISK_FULL;
        done += written;
    }
    return ERROR_SUCCESS;
}

// A scanner or indexer may hold a freshly written file for a moment.
bool briefHold(DWORD e) {
    // Access denied is included because replace has already ruled out a folder or a read-only
    // target before it asks this, so the refusal may pass.
    return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION || e == ERROR_ACCESS_DENIED;
}

// Reads a file in parts from a handle it owns and closes. Each read appends up to max bytes to
// what out already holds. The end is reported only when ReadFile returns zero bytes, so a read
// that exactly reaches max leaves end false even at the file's last byte; the next one adds
// nothing and sets it.
class Win32Reader final : public FileReader {
public:
    explicit Win32Reader(HANDLE h) : h_(h) {}
    ~Win32Reader() override { CloseHandle(h_); }
    FileStatus read(std::size_t max, std::string& out, bool& end) override {
        end = false;
        const std::size_t start = out.size();
        out.resize(start + max);
        std::size_t got = 0;
        while (got < max) {
            const std::size_t left = max - got;
            DWORD n = 0;
            if (!ReadFile(h_, out.data() + start + got, left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left), &n,
                          nullptr)) {
                const DWORD e = GetLastError();
                // Bytes that arrived before the error stay in out; only the unused room is cut
                // off.
                out.resize(start + got);
                return Win32FileStore::fromError(e);
            }
            if (n == 0) {
                end = true;
                break;
            }
            got += n;
        }
        out.resize(start + got);
        return {};
    }

private:
    HANDLE h_;
};

// Where a symbolic link (or another name surrogate) points, as it was
// written; empty when it cannot be read.
std::wstring linkText(const std::wstring& link) {
    // FILE_FLAG_OPEN_REPARSE_POINT opens the link itself. Without it the open would follow the
    // link and fail when its target is missing, which is just when replace needs this text.
    Handle h{CreateFileW(link.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
    if (h.h == INVALID_HANDLE_VALUE) return {};
    alignas(8) unsigned char buf[16 * 1024];
    DWORD got = 0;
    constexpr DWORD kGetReparsePoint = 0x000900A8;  // FSCTL_GET_REPARSE_POINT
    if (!DeviceIoControl(h.h, kGetReparsePoint, nullptr, 0, buf, sizeof buf, &got, nullptr) || got < 20) return {};
    // Tag, data length, reserved; then substitute and print names' offsets
    // and lengths (bytes); a symbolic link has a flags field before its names.
    auto word = [&](std::size_t at) { return static_cast<std::size_t>(buf[at] | (buf[at + 1] << 8)); };
    const unsigned long tag = buf[0] | (buf[1] << 8) | (buf[2] << 16) | (static_cast<unsigned long>(buf[3]) << 24);
    const std::size_t names = tag == 0xA000000CUL ? 20 : 16;  // IO_REPARSE_TAG_SYMLINK, else a mount point
    const std::size_t printAt = word(12), printLen = word(14);
    // Name offsets count from the start of the names area and lengths are in bytes. A symbolic
    // link with print offset 0 and length 24 gives the 12 characters from byte 20. A name reaching
    // past the bytes received is refused.
    if (names + printAt + printLen > got) return {};
    return std::wstring(reinterpret_cast<const wchar_t*>(buf + names + printAt), printLen / sizeof(wchar_t));
}

// The path of the file a handle is open on, as the user would write it.
std::wstring finalPath(HANDLE h) {
    std::wstring out(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()), 0);
    // When the buffer is too small the result is the size needed, terminator included; on success
    // it is the length without it. So a result below the buffer size means the path is complete.
    if (n >= out.size()) {
        out.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()), 0);
    }
    if (n == 0 || n >= out.size()) return {};
    out.resize(n);
    // Drops the long-path prefix. "\\?\UNC\server\share\f" keeps its text from the seventh index,
    // "\server\share\f", and gains one backslash to become "\\server\share\f"; "\\?\C:\f" becomes
    // "C:\f".
    if (out.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\" + out.substr(7);
    if (out.compare(0, 4, L"\\\\?\\") == 0) return out.substr(4);
    return out;
}

}  // namespace

// Call this only after a failure: ERROR_SUCCESS has no case and would come out as Other. The
// detail is filled only for codes not listed, with the number in decimal.
FileStatus Win32FileStore::fromError(unsigned long error) {
    FileStatus s;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_DRIVE: s.fault = FileFault::NotFound; break;
    case ERROR_ACCESS_DENIED: s.fault = FileFault::AccessDenied; break;
    case ERROR_WRITE_PROTECT: s.fault = FileFault::ReadOnly; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE: s.fault = FileFault::NoSpace; break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: s.fault = FileFault::InUse; break;
    case ERROR_DIRECTORY: s.fault = FileFault::NotAFile; break;
    case ERROR_CANT_RESOLVE_FILENAME: s.fault = FileFault::LinkLoop; break;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: s.fault = FileFault::NameTooLong; break;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: s.fault = FileFault::BadName; break;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: s.fault = FileFault::DiskError; break;
    case ERROR_TOO_MANY_OPEN_FILES: s.fault = FileFault::TooManyFiles; break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: s.fault = FileFault::NoMemory; break;
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_SEM_TIMEOUT: s.fault = FileFault::NetworkLost; break;
    default:
        s.fault = FileFault::Other;
        s.detail = std::to_string(error);
        break;
    }
    return s;
}

std::string Win32FileStore::pathOf(std::string_view folder, std::string_view name) const {
    std::string p(folder);
    // A separator is added only where one is lacking, so "C:\" and "C:" both lead to
    // "C:\quests.dat". The empty test comes first because back() needs at least one character.
    if (p.empty() || (p.back() != '\\' && p.back() != '/')) p.push_back('\\');
    p.append(name);
    return p;
}

// Opens a file to read it from the start; a folder or a device is not a file.
static FileStatus openToRead(const std::wstring& path, Handle& f) {
    // Folders are told apart before the open, since CreateFileW refuses one with access denied
    // here and the caller would get the wrong fault.
    const DWORD attrs = GetFileAttributesW(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) return {FileFault::NotAFile, {}};
    // Full sharing lets other programs read, write, rename or delete the file while it is open
    // here.
    f.h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (f.h == INVALID_HANDLE_VALUE) return Win32FileStore::fromError(GetLastError());
    // A device name can open successfully, so the handle's type is checked too. The caller's
    // Handle closes it on this return.
    if (GetFileType(f.h) != FILE_TYPE_DISK) return {FileFault::NotAFile, {}};
    return {};
}

// Collects into a local string and moves it to bytes at the end, so a failed read leaves the
// caller's string unchanged.
FileStatus Win32FileStore::readAll(std::string_view folder, std::string_view name, std::string& bytes) {
    const std::wstring path = widen(pathOf(folder, name));
    Handle f;
    if (FileStatus st = openToRead(path, f); !st.ok()) return st;
    std::string data;
    LARGE_INTEGER size{};
    // The size only reserves room. The loop reads until ReadFile returns nothing, so a file that
    // grows or shrinks meanwhile does not break it.
    if (GetFileSizeEx(f.h, &size) && size.QuadPart > 0) data.reserve(static_cast<std::size_t>(size.QuadPart));
    char buf[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(f.h, buf, sizeof buf, &got, nullptr)) return fromError(GetLastError());
        if (got == 0) break;
        data.append(buf, got);
    }
    bytes = std::move(data);
    return {};
}

FileStatus Win32FileStore::openRead(std::string_view folder, std::string_view name,
                                    std::unique_ptr<FileReader>& reader) {
    const std::wstring path = widen(pathOf(folder, name));
    Handle f;
    if (FileStatus st = openToRead(path, f); !st.ok()) return st;
    // Ownership passes from f to the reader here; reader is not touched when the open fails.
    reader = std::make_unique<Win32Reader>(f.release());
    return {};
}

FileStatus Win32FileStore::stamp(std::string_view folder, std::string_view name, FileStamp& out) {
    out = {};
    const std::wstring path = widen(pathOf(folder, name));
    // No access asked: only the file's record is read, whoever holds it.
    Handle h{CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    if (h.h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        // A missing file is an answer, not a fault: the status is the default one and out.exists
        // stays false.
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return {};
        return fromError(e);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h.h, &info)) return fromError(GetLastError());
    out.exists = true;
    out.volume = info.dwVolumeSerialNumber;
    // Volume and index together identify the file itself, not its name, so a different file moved
    // over this name can be told apart even at equal size.
    out.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    out.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // The write time stays in FILETIME units, 100 ns each.
    out.written = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                            info.ftLastWriteTime.dwLowDateTime);
    return {};
}

// Removes the temporaries that saves cut short left beside `name`.
static void sweepStaleTemporaries(const std::wstring& folder, const std::string& name) {
    WIN32_FIND_DATAW found;
    // The wildcard only gathers candidates, such as ".quests.dat.tmp-" with anything after it;
    // staleTemporaries makes the choice.
    const HANDLE h = FindFirstFileW((folder + L"\\." + widen(name) + L".tmp-*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {  // 100 ns since 1601
        return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    std::vector<FolderEntry> entries;
    do {
        FolderEntry e{narrow(found.cFileName)};
        e.regular = !(found.dwFileAttributes &
                      (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
        // Ten million ticks make a second, so 25000000 ticks give an age of 2. A write time ahead
        // of the clock by a second or more gives a negative age.
        e.ageSeconds = (ticks(now) - ticks(found.ftLastWriteTime)) / 10000000;
        entries.push_back(std::move(e));
    } while (FindNextFileW(h, &found));
    FindClose(h);
    const auto gone = [](unsigned long pid) {
        const HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
        // ERROR_INVALID_PARAMETER is how OpenProcess says that no process has this id.
        if (!p) return GetLastError() == ERROR_INVALID_PARAMETER;  // refused: it runs, as someone else's
        // An ended process can still be opened while someone holds a handle to it. Its object is
        // then signalled, so a wait of zero tells it from a running one without blocking.
        const bool ended = WaitForSingleObject(p, 0) == WAIT_OBJECT_0;
        CloseHandle(p);
        return ended;
    };
    // A failed deletion is ignored, because the save has already succeeded and a later sweep can
    // try again.
    for (const std::string& stale : staleTemporaries(entries, name, GetCurrentProcessId(), gone))
        DeleteFileW((folder + L"\\" + widen(stale)).c_str());
}

FileStatus Win32FileStore::replace(std::string_view folderView, std::string_view nameView, std::string_view bytes) {
    // Own copies, because following a link below changes folder, target and name.
    std::wstring folder = widen(folderView);
    std::wstring target = widen(pathOf(folderView, nameView));
    std::string name(nameView);
    std::string folderUtf8(folderView);

    if (const DWORD e = makeFolders(folder); e != ERROR_SUCCESS) return fromError(e);

    // A symbolic link stays a link: the file it leads to is replaced, with
    // the temporary file beside that one. A link to nothing is refused.
    if (const DWORD a = GetFileAttributesW(target.c_str());
        a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) && !(a & FILE_ATTRIBUTE_DIRECTORY)) {
        // Opened without FILE_FLAG_OPEN_REPARSE_POINT, so Windows follows the link, and any links
        // after it, to the final file.
        Handle h{CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
        if (h.h == INVALID_HANDLE_VALUE) {
            const DWORD e = GetLastError();
            if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
                const std::wstring to = linkText(target);
                // The detail carries the link's target as written, or "?" when linkText could not
                // read it.
                return {FileFault::BrokenLink, to.empty() ? std::string("?") : narrow(to)};
            }
            return fromError(e);
        }
        const std::wstring end = finalPath(h.h);
        const auto sep = end.find_last_of(L"\\/");
        if (end.empty() || sep == std::wstring::npos) return {FileFault::NotAFile, {}};
        // These four change together: the temporary, the move and the sweep must all work in the
        // final file's folder. Changing only some would put the temporary in one folder and sweep
        // another.
        target = end;
        folder = end.substr(0, sep);
        folderUtf8 = narrow(folder);
        name = narrow(end.substr(sep + 1));
    }

    // A read-only file stays as it is; so does anything that is no file.
    const DWORD attrs = GetFileAttributesW(target.c_str());
    // A target that does not exist yet is fine; the move then simply gives the temporary its name.
    if (attrs != INVALID_FILE_ATTRIBUTES) {
        if (attrs & FILE_ATTRIBUTE_DIRECTORY) return {FileFault::NotAFile, {}};
        // This check also supports the InUse answer further down, since moving over a read-only
        // file fails with access denied as well.
        if (attrs & FILE_ATTRIBUTE_READONLY) return {FileFault::ReadOnly, {}};
    }

    // The temporary file sits beside the target, so the move never copies.
    std::wstring temp;
    Handle f;
    for (int attempt = 0; attempt < 100 && f.h == INVALID_HANDLE_VALUE; ++attempt) {
        // The counter grows on every try, so a name that is taken leads to a new one. CREATE_NEW
        // never opens an existing file, and any error but a taken name ends the search at once.
        temp = widen(pathOf(folderUtf8, temporaryName(name, GetCurrentProcessId(), ++counter_)));
        f.h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f.h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return fromError(GetLastError());
    }
    if (f.h == INVALID_HANDLE_VALUE) return fromError(ERROR_FILE_EXISTS);

    DWORD err = writeAll(f.h, bytes);
    // The data must reach the disk before the move; otherwise a crash could leave the new name on
    // a file with missing content.
    if (err == ERROR_SUCCESS && !FlushFileBuffers(f.h)) err = GetLastError();
    // The file was opened without sharing, so it must be closed before it can be moved. The first
    // error is kept, and a failed close also prevents the move.
    if (!CloseHandle(f.release()) && err == ERROR_SUCCESS) err = GetLastError();
    if (err == ERROR_SUCCESS) {
        // A short, bounded wait when another program holds the old file.
        for (int attempt = 0;; ++attempt) {
            if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                err = ERROR_SUCCESS;
                break;
            }
            err = GetLastError();
            // Ten tries with nine pauses of 50 ms wait about 450 ms in all; an error that is not a
            // brief hold ends the loop at once.
            if (!briefHold(err) || attempt == 9) break;
            Sleep(50);
        }
    }
    if (err != ERROR_SUCCESS) {
        // The temporary is closed by now, so it can be deleted.
        DeleteFileW(temp.c_str());
        FileStatus s = fromError(err);
        // The folder took the temporary file and the old file is not
        // read-only: a refused move means another program has it open.
        if (err == ERROR_ACCESS_DENIED) s.fault = FileFault::InUse;
        return s;
    }
    sweepStaleTemporaries(folder, name);
    return {};
}

}  // namespace gt::win32

#include "platform/win32/file_store_win32.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace gt::win32 {

namespace {

// Closes a handle on every way out unless released.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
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
    if (attrs != INVALID_FILE_ATTRIBUTES)
        return (attrs & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_SUCCESS : ERROR_DIRECTORY;
    const auto sep = folder.find_last_of(L"\\/");
    // Stop at a drive ("C:") or a server share's root.
    if (sep != std::wstring::npos && sep > 0 && folder[sep - 1] != L':' && !isSeparator(folder[sep - 1])) {
        if (const DWORD e = makeFolders(folder.substr(0, sep)); e != ERROR_SUCCESS) return e;
    }
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
        const DWORD e = GetLastError();
        if (e != ERROR_ALREADY_EXISTS) return e;
    }
    return ERROR_SUCCESS;
}

DWORD writeAll(HANDLE h, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t left = bytes.size() - done;
        const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) return GetLastError();
        if (written == 0) return ERROR_DISK_FULL;
        done += written;
    }
    return ERROR_SUCCESS;
}

// A scanner or indexer may hold a freshly written file for a moment.
bool briefHold(DWORD e) {
    return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION || e == ERROR_ACCESS_DENIED;
}

class ReaderWin32 final : public FileReader {
public:
    explicit ReaderWin32(HANDLE h) : h_(h) {}
    ~ReaderWin32() override { CloseHandle(h_); }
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
                out.resize(start + got);
                return FileStoreWin32::fromError(e);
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
    if (names + printAt + printLen > got) return {};
    return std::wstring(reinterpret_cast<const wchar_t*>(buf + names + printAt), printLen / sizeof(wchar_t));
}

// The path of the file a handle is open on, as the user would write it.
std::wstring finalPath(HANDLE h) {
    std::wstring out(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()), 0);
    if (n >= out.size()) {
        out.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()), 0);
    }
    if (n == 0 || n >= out.size()) return {};
    out.resize(n);
    if (out.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\" + out.substr(7);
    if (out.compare(0, 4, L"\\\\?\\") == 0) return out.substr(4);
    return out;
}

}  // namespace

// ------------------------------------------------------------ code page

AnsiCodePageWin32::AnsiCodePageWin32() : AnsiCodePageWin32(GetACP()) {}

// A single-byte code page maps each byte alone, so its 256 characters are
// asked for once, here.
AnsiCodePageWin32::AnsiCodePageWin32(unsigned codePage) : cp_(codePage) {
    CPINFO info{};
    if (cp_ == CP_UTF8 || !GetCPInfo(cp_, &info) || info.MaxCharSize != 1) return;
    char all[256];
    for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    wchar_t w[256];
    if (MultiByteToWideChar(cp_, 0, all, 256, w, 256) != 256) return;
    for (int b = 0; b < 256; ++b) {
        const unsigned c = w[b];
        auto& u = utf8_[static_cast<std::size_t>(b)];
        unsigned char& n = utf8Len_[static_cast<std::size_t>(b)];
        if (c < 0x80) {
            if (b < 0x80 && c != static_cast<unsigned>(b)) {  // not ASCII below 0x80: no table
                utf8Len_.fill(0);
                return;
            }
            u[0] = static_cast<char>(c);
            n = 1;
        } else if (c < 0x800) {
            u[0] = static_cast<char>(0xC0 | (c >> 6));
            u[1] = static_cast<char>(0x80 | (c & 0x3F));
            n = 2;
        } else if (c < 0xD800 || c > 0xDFFF) {
            u[0] = static_cast<char>(0xE0 | (c >> 12));
            u[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            u[2] = static_cast<char>(0x80 | (c & 0x3F));
            n = 3;
        } else {  // not a character on its own: leave it to the system
            utf8Len_.fill(0);
            return;
        }
    }
}

std::string AnsiCodePageWin32::toUtf8(std::string_view bytes) const {
    if (bytes.empty()) return {};
    if (cp_ == CP_UTF8) return std::string(bytes);
    if (utf8Len_[0] != 0) {
        std::string out;
        appendUtf8(bytes, out);
        return out;
    }
    const int n = MultiByteToWideChar(cp_, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(cp_, 0, bytes.data(), static_cast<int>(bytes.size()), w.data(), n);
    return narrow(w);
}

// Written straight into `out`'s room, sized first to the exact length.
void AnsiCodePageWin32::appendUtf8(std::string_view bytes, std::string& out) const {
    if (utf8Len_[0] == 0) {
        out += toUtf8(bytes);
        return;
    }
    std::size_t length = 0;
    for (const char c : bytes) length += utf8Len_[static_cast<unsigned char>(c)];
    const std::size_t start = out.size();
    out.resize(start + length);
    char* o = out.data() + start;
    // The lower half is ASCII in every ANSI code page: runs of it are copied.
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    while (in < end) {
        const char* run = in;
        while (run < end && static_cast<unsigned char>(*run) < 0x80) ++run;
        std::memcpy(o, in, static_cast<std::size_t>(run - in));
        o += run - in;
        if (run == end) break;
        in = run + 1;
        const auto b = static_cast<unsigned char>(*run);
        const auto& u = utf8_[b];
        const unsigned n = utf8Len_[b];
        o[0] = u[0];
        if (n > 1) {
            o[1] = u[1];
            if (n > 2) o[2] = u[2];
        }
        o += n;
    }
}

std::size_t AnsiCodePageWin32::wholeCharacters(std::string_view bytes) const {
    CPINFO info{};
    if (!GetCPInfo(cp_, &info) || info.MaxCharSize <= 1) return bytes.size();
    if (cp_ == CP_UTF8) {
        std::size_t i = bytes.size();
        std::size_t back = 0;
        while (i > 0 && back < 3 && (static_cast<unsigned char>(bytes[i - 1]) & 0xC0) == 0x80) --i, ++back;
        if (i == 0) return bytes.size();
        const auto lead = static_cast<unsigned char>(bytes[i - 1]);
        const std::size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        return need > back ? i - 1 : bytes.size();
    }
    // A double-byte code page: walk from the start, which is a character's.
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (IsDBCSLeadByteEx(cp_, static_cast<BYTE>(bytes[i]))) {
            if (i + 1 >= bytes.size()) return i;
            i += 2;
        } else {
            ++i;
        }
    }
    return bytes.size();
}

std::string AnsiCodePageWin32::fromUtf8(std::string_view utf8, std::vector<char32_t>& unencodable) const {
    if (utf8.empty()) return {};
    auto note = [&unencodable](char32_t c) {
        for (char32_t u : unencodable)
            if (u == c) return;
        unencodable.push_back(c);
    };
    // Malformed UTF-8 cannot be written faithfully in any code page.
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                            nullptr, 0) == 0) {
        note(0xFFFD);
        return {};
    }
    if (cp_ == CP_UTF8) return std::string(utf8);
    const std::wstring w = widen(utf8);

    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(cp_, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()),
                                      nullptr, 0, nullptr, &usedDefault);
    if (n > 0 && !usedDefault) {
        std::string out(static_cast<std::size_t>(n), '\0');
        WideCharToMultiByte(cp_, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()), out.data(), n,
                            nullptr, &usedDefault);
        if (!usedDefault) return out;
    }
    // Find which characters failed, one at a time (only on this rare path).
    for (std::size_t i = 0; i < w.size();) {
        std::size_t len = 1;
        char32_t cp = w[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            len = 2;
        }
        BOOL bad = FALSE;
        char buf[8];
        const int k = WideCharToMultiByte(cp_, WC_NO_BEST_FIT_CHARS, w.data() + i, static_cast<int>(len), buf,
                                          sizeof buf, nullptr, &bad);
        if (k <= 0 || bad) note(cp);
        i += len;
    }
    if (unencodable.empty()) note(0xFFFD);  // the whole failed, no single character did
    return {};
}

// ------------------------------------------------------------ file store

FileStatus FileStoreWin32::fromError(unsigned long error) {
    FileStatus s;
    wchar_t* text = nullptr;
    if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr) && text) {
        std::wstring t(text);
        LocalFree(text);
        while (!t.empty() && (t.back() == L'\r' || t.back() == L'\n' || t.back() == L' ' || t.back() == L'.'))
            t.pop_back();
        s.detail = narrow(t);
    }
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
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
        default: s.fault = FileFault::Other; break;
    }
    return s;
}

std::string FileStoreWin32::pathOf(std::string_view folder, std::string_view name) const {
    std::string p(folder);
    if (p.empty() || (p.back() != '\\' && p.back() != '/')) p.push_back('\\');
    p.append(name);
    return p;
}

// Opens a file to read it from the start; a folder or a device is not a file.
static FileStatus openToRead(const std::wstring& path, Handle& f) {
    const DWORD attrs = GetFileAttributesW(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY))
        return {FileFault::NotAFile, {}};
    f.h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (f.h == INVALID_HANDLE_VALUE) return FileStoreWin32::fromError(GetLastError());
    if (GetFileType(f.h) != FILE_TYPE_DISK) return {FileFault::NotAFile, {}};
    return {};
}

FileStatus FileStoreWin32::readAll(std::string_view folder, std::string_view name, std::string& bytes) {
    const std::wstring path = widen(pathOf(folder, name));
    Handle f;
    if (FileStatus st = openToRead(path, f); !st.ok()) return st;
    std::string data;
    LARGE_INTEGER size{};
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

FileStatus FileStoreWin32::openRead(std::string_view folder, std::string_view name,
                                    std::unique_ptr<FileReader>& reader) {
    const std::wstring path = widen(pathOf(folder, name));
    Handle f;
    if (FileStatus st = openToRead(path, f); !st.ok()) return st;
    reader = std::make_unique<ReaderWin32>(f.release());
    return {};
}

FileStatus FileStoreWin32::replace(std::string_view folderView, std::string_view nameView, std::string_view bytes) {
    std::wstring folder = widen(folderView);
    std::wstring target = widen(pathOf(folderView, nameView));
    std::string name(nameView);
    std::string folderUtf8(folderView);

    if (const DWORD e = makeFolders(folder); e != ERROR_SUCCESS) return fromError(e);

    // A symbolic link stays a link: the file it leads to is replaced, with
    // the temporary file beside that one. A link to nothing is refused.
    if (const DWORD a = GetFileAttributesW(target.c_str());
        a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) && !(a & FILE_ATTRIBUTE_DIRECTORY)) {
        Handle h{CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
        if (h.h == INVALID_HANDLE_VALUE) {
            const DWORD e = GetLastError();
            if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
                const std::wstring to = linkText(target);
                return {FileFault::BrokenLink, to.empty() ? std::string("?") : narrow(to)};
            }
            return fromError(e);
        }
        const std::wstring end = finalPath(h.h);
        const auto sep = end.find_last_of(L"\\/");
        if (end.empty() || sep == std::wstring::npos) return {FileFault::NotAFile, {}};
        target = end;
        folder = end.substr(0, sep);
        folderUtf8 = narrow(folder);
        name = narrow(end.substr(sep + 1));
    }

    // A read-only file stays as it is; so does anything that is no file.
    const DWORD attrs = GetFileAttributesW(target.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES) {
        if (attrs & FILE_ATTRIBUTE_DIRECTORY) return {FileFault::NotAFile, {}};
        if (attrs & FILE_ATTRIBUTE_READONLY) return {FileFault::ReadOnly, {}};
    }

    // The temporary file sits beside the target, so the move never copies.
    std::wstring temp;
    Handle f;
    for (int attempt = 0; attempt < 100 && f.h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = widen(pathOf(folderUtf8, "." + name + ".tmp-" +
                                            std::to_string(GetCurrentProcessId()) + "-" +
                                            std::to_string(++counter_)));
        f.h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f.h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return fromError(GetLastError());
    }
    if (f.h == INVALID_HANDLE_VALUE) return fromError(ERROR_FILE_EXISTS);

    DWORD err = writeAll(f.h, bytes);
    if (err == ERROR_SUCCESS && !FlushFileBuffers(f.h)) err = GetLastError();
    if (!CloseHandle(f.release()) && err == ERROR_SUCCESS) err = GetLastError();
    if (err == ERROR_SUCCESS) {
        // A short, bounded wait when another program holds the old file.
        for (int attempt = 0;; ++attempt) {
            if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                err = ERROR_SUCCESS;
                break;
            }
            err = GetLastError();
            if (!briefHold(err) || attempt == 9) break;
            Sleep(50);
        }
    }
    if (err != ERROR_SUCCESS) {
        DeleteFileW(temp.c_str());
        FileStatus s = fromError(err);
        // The folder took the temporary file and the old file is not
        // read-only: a refused move means another program has it open.
        if (err == ERROR_ACCESS_DENIED) s.fault = FileFault::InUse;
        return s;
    }
    return {};
}

}  // namespace gt::win32

#include "platform/win32/file_store_win32.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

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

}  // namespace

// ------------------------------------------------------------ code page

Win32AnsiCodePage::Win32AnsiCodePage() : cp_(GetACP()) {}

std::string Win32AnsiCodePage::toUtf8(std::string_view bytes) const {
    if (bytes.empty()) return {};
    if (cp_ == CP_UTF8) return std::string(bytes);
    const int n = MultiByteToWideChar(cp_, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(cp_, 0, bytes.data(), static_cast<int>(bytes.size()), w.data(), n);
    return narrow(w);
}

std::string Win32AnsiCodePage::fromUtf8(std::string_view utf8, std::vector<char32_t>& unencodable) const {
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

FileStatus Win32FileStore::fromError(unsigned long error) {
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

std::string Win32FileStore::pathOf(std::string_view folder, std::string_view name) const {
    std::string p(folder);
    if (p.empty() || (p.back() != '\\' && p.back() != '/')) p.push_back('\\');
    p.append(name);
    return p;
}

FileStatus Win32FileStore::readAll(std::string_view folder, std::string_view name, std::string& bytes) {
    const std::wstring path = widen(pathOf(folder, name));
    const DWORD attrs = GetFileAttributesW(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY))
        return {FileFault::NotAFile, {}};
    Handle f{CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
    if (f.h == INVALID_HANDLE_VALUE) return fromError(GetLastError());
    if (GetFileType(f.h) != FILE_TYPE_DISK) return {FileFault::NotAFile, {}};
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

FileStatus Win32FileStore::replace(std::string_view folderView, std::string_view name, std::string_view bytes) {
    const std::wstring folder = widen(folderView);
    const std::wstring target = widen(pathOf(folderView, name));

    if (const DWORD e = makeFolders(folder); e != ERROR_SUCCESS) return fromError(e);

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
        temp = widen(pathOf(folderView, "." + std::string(name) + ".tmp-" +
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

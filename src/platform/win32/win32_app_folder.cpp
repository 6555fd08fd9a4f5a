/*
 * Settles which folder the program's files go in. The constructor takes the given folder or, when
 * that is empty, the executable's own, tries to create a file there, and hands the result to
 * decide. The fallback under LOCALAPPDATA is looked up only when that try failed.
 */
#include "platform/win32/win32_app_folder.h"

#include <windows.h>

#include <vector>

#include "platform/win32/win32_file_store.h"

namespace gt::win32 {

namespace {

std::string executableFolder() {
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return ".";
        // A path that does not fit fills the whole buffer, so a length equal to the size means it
        // was cut: 260 of 260 tries again with 520.
        if (n < buf.size()) {
            std::wstring exe(buf.data(), n);
            const auto sep = exe.find_last_of(L"\\/");
            return sep == std::wstring::npos ? "." : narrow(exe.substr(0, sep));
        }
        buf.resize(buf.size() * 2);
    }
}

// Whether a file can be made in `folder`: a probe that vanishes on close.
bool writable(const std::string& folder) {
    const std::wstring probe = widen(folder) + L"\\.gm-tolvane-probe-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // A probe already there under this process id also shows that the folder takes files.
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(h);
    return true;
}

}  // namespace

Win32AppFolder::Win32AppFolder(std::string programFolder) {
    // Trailing separators go, but not below three characters: "D:\Games\" becomes "D:\Games",
    // while "C:\" keeps its own.
    std::string folder = programFolder.empty() ? executableFolder() : std::move(programFolder);
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    const bool canWrite = writable(folder);
    decide(std::move(folder), canWrite, canWrite ? std::string() : userDataFolder());
}

std::string Win32AppFolder::userDataFolder() {
    wchar_t buf[32768];
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buf, static_cast<DWORD>(std::size(buf)));
    if (n == 0 || n >= std::size(buf)) return {};
    std::wstring base(buf, n);
    while (!base.empty() && (base.back() == L'\\' || base.back() == L'/')) base.pop_back();
    return narrow(base + L"\\Gm Tolvane");
}

}  // namespace gt::win32

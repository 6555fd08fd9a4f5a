#include "platform/win32/win32_integrity.h"

#include <vector>

namespace gt::win32 {

namespace {

int tokenIntegrity(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return -1;
    int level = -1;
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    std::vector<unsigned char> buf(size);
    if (size >= sizeof(TOKEN_MANDATORY_LABEL) &&
        GetTokenInformation(token, TokenIntegrityLevel, buf.data(), size, &size)) {
        PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buf.data())->Label.Sid;
        const UCHAR n = *GetSidSubAuthorityCount(sid);
        if (n > 0) level = static_cast<int>(*GetSidSubAuthority(sid, n - 1u));
    }
    CloseHandle(token);
    return level;
}

}  // namespace

int processIntegrity(DWORD pid) {
    if (pid == GetCurrentProcessId()) return tokenIntegrity(GetCurrentProcess());
    HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!p) return -1;
    const int level = tokenIntegrity(p);
    CloseHandle(p);
    return level;
}

keys::KeyDelivery IntegrityCheckedInjector::takeDelivery() {
    keys::KeyDelivery d = injector_.takeDelivery();
    if (d.asked == 0) return d;
    // Our own level does not change while we run: read it once.
    static const int own = processIntegrity(GetCurrentProcessId());
    d.ownIntegrity = own;
    d.targetIntegrity = d.target ? processIntegrity(d.target) : -1;
    return d;
}

}  // namespace gt::win32

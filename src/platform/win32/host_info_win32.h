// Host name and local IPv4 address on Windows: gethostname (no name
// resolution) and the adapter list. Link with ws2_32 and iphlpapi.
#pragma once

#include "platform/api/host_info.h"

namespace gt::win32 {

class Win32HostInfo final : public HostInfo {
public:
    Win32HostInfo();
    ~Win32HostInfo() override;
    Win32HostInfo(const Win32HostInfo&) = delete;
    Win32HostInfo& operator=(const Win32HostInfo&) = delete;

    std::optional<std::string> localHostName() override;
    // The first adapter that is up, not loopback, with an IPv4 address that
    // is not link-local; "127.0.0.1" when there is none
    // (see pcinfo/local_address.h).
    std::optional<std::string> localIp() override;

private:
    bool winsock_ = false;
};

}  // namespace gt::win32

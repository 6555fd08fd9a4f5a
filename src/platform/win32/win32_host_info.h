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
    // Every unicast IPv4 address of every adapter; "up" is the adapter's
    // operational state, "loopback" its type.
    std::optional<std::vector<Ipv4Interface>> ipv4Interfaces() override;

private:
    bool winsock_ = false;
};

}  // namespace gt::win32

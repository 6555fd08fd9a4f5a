// Host name and local IPv4 address on Windows: gethostname (no name
// resolution) and the adapter list. Link with ws2_32 and iphlpapi.
#pragma once

#include "platform/api/host_info.h"

namespace gt::win32 {

class HostInfoWin32 final : public HostInfo {
public:
    HostInfoWin32();
    ~HostInfoWin32() override;
    HostInfoWin32(const HostInfoWin32&) = delete;
    HostInfoWin32& operator=(const HostInfoWin32&) = delete;

    std::optional<std::string> localHostName() override;
    // Every unicast IPv4 address of every adapter; "up" is the adapter's
    // operational state, "loopback" its type.
    std::optional<std::vector<Ipv4Interface>> ipv4Interfaces() override;

private:
    bool winsock_ = false;
};

}  // namespace gt::win32

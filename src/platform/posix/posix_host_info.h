// Host name and local IPv4 address on Linux, from the kernel alone: no name
// resolution, no traffic.
#pragma once

#include "platform/api/host_info.h"

namespace gt::posix {

class PosixHostInfo final : public HostInfo {
public:
    std::optional<std::string> localHostName() override;
    // "Up" is up and running.
    std::optional<std::vector<Ipv4Interface>> ipv4Interfaces() override;
};

}  // namespace gt::posix

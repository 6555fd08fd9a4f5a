// Host name and local IPv4 address on Linux, from the kernel alone: no name
// resolution, no traffic.
#pragma once

#include "platform/api/host_info.h"

namespace gt::posix {

class PosixHostInfo final : public HostInfo {
public:
    std::optional<std::string> localHostName() override;
    // The first interface that is up and running, not loopback and not
    // link-local; "127.0.0.1" when there is none (see pcinfo/local_address.h).
    std::optional<std::string> localIp() override;
};

}  // namespace gt::posix

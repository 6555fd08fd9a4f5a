// Local host name and local IPv4 address; read-only queries, no network
// traffic. An empty optional means the query failed.
#pragma once

#include <optional>
#include <string>

namespace gt {

class HostInfo {
public:
    virtual ~HostInfo() = default;
    virtual std::optional<std::string> localHostName() = 0;
    virtual std::optional<std::string> localIp() = 0;
};

}  // namespace gt

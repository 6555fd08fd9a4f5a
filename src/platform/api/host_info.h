// Local host name and the computer's IPv4 interfaces; read-only queries, no
// network traffic. An empty optional means the query failed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gt {

struct Ipv4Interface {
    bool up = false;
    bool loopback = false;
    std::uint32_t address = 0;  // host byte order: 192.0.2.10 is 0xC000020A
};

class HostInfo {
public:
    virtual ~HostInfo() = default;
    virtual std::optional<std::string> localHostName() = 0;
    // Every IPv4 address of the computer, in the system's own order; which
    // one is "the local address" is the caller's choice.
    virtual std::optional<std::vector<Ipv4Interface>> ipv4Interfaces() = 0;
};

}  // namespace gt

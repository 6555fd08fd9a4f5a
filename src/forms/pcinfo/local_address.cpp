#include "forms/pcinfo/local_address.h"

namespace gt::pcinfo {

std::string dottedDecimal(std::uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." + std::to_string((a >> 8) & 0xFF) +
           "." + std::to_string(a & 0xFF);
}

std::string chooseLocalIpv4(const std::vector<Ipv4Interface>& interfaces) {
    for (const Ipv4Interface& i : interfaces) {
        if (!i.up || i.loopback) continue;
        if ((i.address >> 24) == 127) continue;     // loopback net on another interface
        if ((i.address >> 16) == 0xA9FE) continue;  // 169.254/16, link-local
        if (i.address == 0) continue;               // not configured yet
        return dottedDecimal(i.address);
    }
    return kNoNetworkAddress;
}

}  // namespace gt::pcinfo

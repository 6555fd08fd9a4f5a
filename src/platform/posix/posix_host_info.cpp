#include "platform/posix/posix_host_info.h"

#include <arpa/inet.h>
#include <climits>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <vector>

namespace gt::posix {

std::optional<std::string> PosixHostInfo::localHostName() {
    char buf[HOST_NAME_MAX + 2] = {};
    if (::gethostname(buf, HOST_NAME_MAX + 1) != 0) return std::nullopt;
    buf[HOST_NAME_MAX + 1] = '\0';
    return std::string(buf);
}

std::optional<std::vector<Ipv4Interface>> PosixHostInfo::ipv4Interfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return std::nullopt;
    std::vector<Ipv4Interface> found;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        Ipv4Interface v;
        v.up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        v.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        v.address = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        found.push_back(v);
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace gt::posix

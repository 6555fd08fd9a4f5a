#include <gtest/gtest.h>

#include "forms/pcinfo/local_address.h"

using gt::pcinfo::chooseLocalIpv4;
using gt::pcinfo::Ipv4Interface;

namespace {

constexpr std::uint32_t ip(int a, int b, int c, int d) {
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(d);
}

TEST(LocalAddress, FirstUpNonLoopbackNonLinkLocal) {
    const Ipv4Interface lo{true, true, ip(127, 0, 0, 1)};
    const Ipv4Interface down{false, false, ip(10, 0, 0, 5)};
    const Ipv4Interface linkLocal{true, false, ip(169, 254, 3, 4)};
    const Ipv4Interface lan{true, false, ip(192, 168, 1, 20)};
    const Ipv4Interface vpn{true, false, ip(10, 8, 0, 2)};
    const Ipv4Interface unset{true, false, 0};
    const struct {
        std::vector<Ipv4Interface> list;
        const char* shows;
    } cases[] = {
        {{lo, lan, vpn}, "192.168.1.20"},
        {{vpn, lan}, "10.8.0.2"},
        {{down, linkLocal, unset, lan}, "192.168.1.20"},
        {{lo}, "127.0.0.1"},
        {{lo, down, linkLocal}, "127.0.0.1"},
        {{}, "127.0.0.1"},
        {{{true, false, ip(127, 0, 1, 1)}, {true, false, ip(255, 255, 255, 254)}}, "255.255.255.254"},
    };
    for (const auto& c : cases) EXPECT_EQ(chooseLocalIpv4(c.list), c.shows);
}

}  // namespace

#include <gtest/gtest.h>

#include <regex>
#include <sys/utsname.h>

#include "platform/posix/posix_host_info.h"
#include "forms/pcinfo/local_address.h"

namespace {

TEST(PosixHostInfo, AnswersWithTheKernelsNameAndADottedAddress) {
    gt::posix::PosixHostInfo host;
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(host.localHostName(), std::string(u.nodename));

    const auto interfaces = host.ipv4Interfaces();
    ASSERT_TRUE(interfaces.has_value());
    const auto ip = std::optional(gt::pcinfo::chooseLocalIpv4(*interfaces));
    EXPECT_TRUE(std::regex_match(*ip, std::regex(R"(\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})"))) << *ip;
    EXPECT_NE(ip->rfind("169.254.", 0), 0u) << *ip;
}

}  // namespace

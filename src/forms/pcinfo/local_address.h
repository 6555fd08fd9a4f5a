// Which of the computer's IPv4 addresses is "the local IP address": the
// platforms list their interfaces and this picks one, the same way on each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api/host_info.h"

namespace gt::pcinfo {

using gt::Ipv4Interface;

// Shown when no interface qualifies (no network at all): the loopback
// address, which is what Winsock itself reports for such a computer, so the
// box always holds an address in dotted-decimal form.
constexpr const char* kNoNetworkAddress = "127.0.0.1";

// The first interface, in the platform's order, that is up, not a loopback
// and not link-local (169.254.0.0/16), as dotted decimal; kNoNetworkAddress
// when there is none.
std::string chooseLocalIpv4(const std::vector<Ipv4Interface>& interfaces);

std::string dottedDecimal(std::uint32_t address);

}  // namespace gt::pcinfo

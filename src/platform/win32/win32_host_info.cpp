/*
 * Answers two questions about this machine: its name and its IPv4 addresses. The constructor
 * starts Winsock and the destructor balances a successful start. Only the name depends on that
 * start; the addresses come from the adapter list.
 */
#include "platform/win32/win32_host_info.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <windows.h>

#include <vector>

#include "platform/win32/win32_file_store.h"

namespace gt::win32 {

Win32HostInfo::Win32HostInfo() {
    WSADATA data{};
    winsock_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

Win32HostInfo::~Win32HostInfo() {
    if (winsock_) WSACleanup();
}

std::optional<std::string> Win32HostInfo::localHostName() {
    if (!winsock_) return std::nullopt;
    char buf[256] = {};
    // One byte less than the zeroed buffer is offered, so the name always ends in a zero.
    if (gethostname(buf, sizeof buf - 1) != 0) return std::nullopt;
    // The name comes in the ANSI code page.
    return Win32AnsiCodePage().toUtf8(buf);
}

std::optional<std::vector<Ipv4Interface>> Win32HostInfo::ipv4Interfaces() {
    const ULONG flags =
        GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buf;
    ULONG rc = ERROR_BUFFER_OVERFLOW;
    // The call writes the size it needs into size, and the next pass grows the buffer to it.
    // Adapters may appear in between, hence several tries.
    for (int attempt = 0; attempt < 4 && rc == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buf.resize(size);
        rc = GetAdaptersAddresses(AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buf.data()), &size);
    }
    std::vector<Ipv4Interface> found;
    // No addresses is a valid, empty answer; nullopt means the query failed.
    if (rc == ERROR_NO_DATA) return found;
    if (rc != NO_ERROR) return std::nullopt;
    for (auto* a = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buf.data()); a; a = a->Next) {
        for (const IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u; u = u->Next) {
            const sockaddr* sa = u->Address.lpSockaddr;
            if (!sa || sa->sa_family != AF_INET) continue;
            Ipv4Interface v;
            v.up = a->OperStatus == IfOperStatusUp;
            v.loopback = a->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
            v.address = ntohl(reinterpret_cast<const sockaddr_in*>(sa)->sin_addr.s_addr);
            found.push_back(v);
        }
    }
    return found;
}

}  // namespace gt::win32

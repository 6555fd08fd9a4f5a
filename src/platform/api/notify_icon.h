// The notification-area icon ("system tray").
#pragma once

#include <array>
#include <cstdint>

namespace gt {

constexpr std::uint32_t NIF_MESSAGE = 1;
constexpr std::uint32_t NIF_ICON = 2;
constexpr std::uint32_t NIF_TIP = 4;
constexpr std::uint32_t WM_MOUSEMOVE_ = 0x200;
constexpr std::uint32_t WM_LBUTTONDBLCLK_ = 0x203;

// First-version, narrow-character notification record. Handles are kept at
// full width here; bytes32() gives the 88-byte 32-bit layout.
struct NotifyIconData {
    std::uint32_t cbSize = 0;
    std::uint64_t hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    std::uint64_t hIcon = 0;
    std::array<char, 64> szTip{};

    static constexpr std::uint32_t kSize32 = 88;
    std::array<std::uint8_t, kSize32> bytes32() const;
};


enum class NotifyMessage : std::uint32_t { Add = 0, Modify = 1, Delete = 2 };

class NotifyIcon {
public:
    virtual ~NotifyIcon() = default;
    // Passes the record to the platform; returns whether it accepted it.
    virtual bool ShellNotifyIcon(NotifyMessage message, const NotifyIconData& data) = 0;
};

}  // namespace gt

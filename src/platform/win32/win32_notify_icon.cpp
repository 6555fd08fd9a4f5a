#include "platform/win32/win32_notify_icon.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

namespace gt::win32 {

#if defined(_WIN32) && !defined(_WIN64)
// The first-version narrow record of a 32-bit program: 88 bytes.
static_assert(NOTIFYICONDATAA_V1_SIZE == 88, "first-version NOTIFYICONDATAA must be 88 bytes on 32-bit Windows");
#elif defined(_WIN64)
// The same fields with 64-bit handles and their padding.
static_assert(NOTIFYICONDATAA_V1_SIZE == 104, "first-version NOTIFYICONDATAA on 64-bit Windows");
#endif

namespace {

// The record as Shell_NotifyIconA takes it.
NOTIFYICONDATAA toNative(const NotifyIconData& d) {
    NOTIFYICONDATAA n;
    std::memset(&n, 0, sizeof n);
    // The first-version size: 88 bytes in a 32-bit program, 104 (the same
    // fields with 64-bit handles) in a 64-bit one.
    n.cbSize = NOTIFYICONDATAA_V1_SIZE;
    n.hWnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(d.hWnd));
    n.uID = d.uID;
    n.uFlags = (d.events ? NIF_MESSAGE : 0u) | (d.icon ? NIF_ICON : 0u) | (d.hasTip ? NIF_TIP : 0u);
    // The icon's events come as the renderer's own message, which hands
    // them to the core as the pointer movements they stand for.
    n.uCallbackMessage = d.events ? kNotifyIconCallback : 0;
    n.hIcon = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(d.hIcon));
    static_assert(sizeof n.szTip >= 64, "first-version tip field");
    // The first version's 64 characters at most, always ended.
    std::memcpy(n.szTip, d.tip.data(), std::min<std::size_t>(d.tip.size(), 63));
    return n;
}

bool sameIcon(const NotifyIconData& a, const NotifyIconData& b) { return a.hWnd == b.hWnd && a.uID == b.uID; }

}  // namespace

bool Win32NotifyIcon::ShellNotifyIcon(NotifyMessage message, const NotifyIconData& data) {
    NOTIFYICONDATAA n = toNative(data);
    const BOOL ok = Shell_NotifyIconA(static_cast<DWORD>(message), &n);
    auto same = [&](const NotifyIconData& o) { return sameIcon(o, data); };
    switch (message) {
    case NotifyMessage::Add:
        // Kept either way: a task bar that comes later gets it.
        icons_.erase(std::remove_if(icons_.begin(), icons_.end(), same), icons_.end());
        icons_.push_back(data);
        present_ = ok != FALSE;
        return true;
    case NotifyMessage::Modify:
        for (auto& o : icons_)
            if (same(o)) o = data;
        break;
    case NotifyMessage::Delete: icons_.erase(std::remove_if(icons_.begin(), icons_.end(), same), icons_.end()); break;
    }
    return ok != FALSE;
}

bool Win32NotifyIcon::readdAll() {
    const bool was = present_;
    bool any = icons_.empty();
    for (const auto& d : icons_) {
        NOTIFYICONDATAA n = toNative(d);
        if (Shell_NotifyIconA(NIM_ADD, &n)) any = true;
    }
    present_ = any;
    return present_ != was;
}

void Win32NotifyIcon::removeAll() {
    for (const auto& d : icons_) {
        NOTIFYICONDATAA n = toNative(d);
        Shell_NotifyIconA(NIM_DELETE, &n);
    }
    icons_.clear();
}

bool Win32NotifyIcon::owns(HWND hwnd) const {
    return std::any_of(icons_.begin(), icons_.end(),
                       [&](const NotifyIconData& o) { return o.hWnd == reinterpret_cast<std::uintptr_t>(hwnd); });
}

Win32NotifyIcon::~Win32NotifyIcon() { removeAll(); }

}  // namespace gt::win32

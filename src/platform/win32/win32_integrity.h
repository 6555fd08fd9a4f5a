// Windows drops keys that a program sends to a window of a program of higher
// integrity (user-interface privilege isolation): a game client started as
// administrator gets none of them.
#pragma once

#include "platform/api/key_injector.h"

#include <windows.h>

namespace gt::win32 {

// The integrity level of a process (0x2000 a normal program, 0x3000 one run
// as administrator), or -1 where it cannot be read.
int processIntegrity(DWORD pid);

// Adds our own and the target's integrity levels to what the injector tells
// of the keys it sent.
class IntegrityCheckedInjector final : public KeyInjector {
public:
    explicit IntegrityCheckedInjector(KeyInjector& injector) : injector_(injector) {}
    void SendKeys(std::string_view text, bool wait) override { injector_.SendKeys(text, wait); }
    keys::KeyDelivery takeDelivery() override;

private:
    KeyInjector& injector_;
};

}  // namespace gt::win32

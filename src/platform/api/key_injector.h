// Typing a text into the window that has the keyboard focus.
#pragma once

#include <string_view>

#include "base/key_delivery.h"

namespace gt {

class KeyInjector {
public:
    virtual ~KeyInjector() = default;
    // Types `text` (UTF-8) character by character through the keyboard layout
    // in use; CR (13) is the Enter key. With wait == false the call returns as
    // soon as the keystrokes are handed over.
    virtual void SendKeys(std::string_view text, bool wait) = 0;
    // What became of the keys sent since the last call, where the platform
    // can tell (Windows); nothing asked otherwise.
    virtual keys::KeyDelivery takeDelivery() { return {}; }
    // While kept (the macro window is loaded), what the injector sets up to
    // type a character the layout lacks stays set up, so that a game that
    // reads its keys late, being busy for seconds, still reads them right;
    // it goes when no longer kept. Nothing to keep on most systems.
    virtual void keepBindings(bool kept) { (void)kept; }
};

}  // namespace gt

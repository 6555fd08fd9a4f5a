#include "forms/macro/dispatcher.h"

#include "platform/api/key_injector.h"
#include "platform/api/key_state.h"
#include "platform/api/services.h"

namespace gt::macro {

template <std::size_t N>
void HotkeyDispatcher::runTable(const KeyEntry (&table)[N]) {
    KeyState& keys = *services_.keys;
    for (const KeyEntry& k : table) {
        if (keys.GetAsyncKeyState(k.virtualKey) != kFreshPress) continue;
        if (shortcutHeld()) continue;
        switch (k.action) {
        case KeyAction::Type:
            // Never wait: the poll must be back for the next key at once.
            services_.injector->SendKeys(k.text, false);
            break;
        case KeyAction::ToggleOcultar: AutoOcultar = !AutoOcultar; break;
        case KeyAction::TogglePegar: AutoPegar = !AutoPegar; break;
        }
    }
}

bool HotkeyDispatcher::shortcutHeld() {
    if (modifiers_ == Modifiers::Unread) {
        bool down = false;
        // Every one is asked (no early stop), so that the key state reads
        // each of them once a tick.
        for (int vk : kShortcutModifiers) down |= (services_.keys->GetAsyncKeyState(vk) & 0x8000) != 0;
        modifiers_ = down ? Modifiers::Down : Modifiers::Up;
    }
    return modifiers_ == Modifiers::Down;
}

void HotkeyDispatcher::PollTick(const std::string& profile) {
    modifiers_ = Modifiers::Unread;
    if (profile == kProfileUsuarios) runTable(kUserKeys);
    // Each table checks the profile on its own, so the text is read again.
    if (profile == kProfileGameMaster) runTable(kGameMasterKeys);
}

void HotkeyDispatcher::RepeatTick(std::string_view profile) {
    if (profile != kProfileUsuarios) return;
    if (AutoPegar) services_.injector->SendKeys(kPegarText, false);
    if (AutoOcultar) services_.injector->SendKeys(kOcultarText, false);
}

}  // namespace gt::macro

// The hotkey dispatcher: function keys pressed anywhere on the desktop become
// game chat commands typed into whichever window has the keyboard focus.
//
// It is driven by the macro window's timers: PollTick every millisecond reads
// the profile text and the keys of that profile's table, RepeatTick once a
// second types the repeats switched on by F9 and F6 in the user profile. The
// window hands it the profile text at each tick; the switches are its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gt {

struct Services;

namespace macro {

// Profile names, compared whole and case-sensitively with the Status text.
inline constexpr std::string_view kProfileUsuarios = "Usuarios";
inline constexpr std::string_view kProfileGameMaster = "Game Master";

// GetAsyncKeyState answer of a key that fires: down now and pressed since the
// previous query, nothing else. A held key (0x8000) and a tap that was over
// before the poll (0x0001) do not fire.
inline constexpr std::uint16_t kFreshPress = 0x8001;

// Virtual-key codes of the function keys (VK_F1 to VK_F12).
inline constexpr int kVkF1 = 0x70, kVkF2 = 0x71, kVkF3 = 0x72, kVkF4 = 0x73, kVkF5 = 0x74, kVkF6 = 0x75, kVkF7 = 0x76,
                     kVkF8 = 0x77, kVkF9 = 0x78, kVkF10 = 0x79, kVkF11 = 0x7A, kVkF12 = 0x7B;

// The modifier keys that make a function key the desktop's shortcut
// (Alt+F4, Ctrl+Alt+F2, the logo key with F1): with any of them down the
// key is not ours, so nothing is typed and no repeat is switched. Shift and
// Caps Lock are not among them. Each program's key state answers for these
// codes: Control and Alt whichever side, and each logo key.
inline constexpr int kVkControl = 0x11, kVkMenu = 0x12, kVkLWin = 0x5B, kVkRWin = 0x5C;
inline constexpr int kShortcutModifiers[] = {kVkControl, kVkMenu, kVkLWin, kVkRWin};

// The repeated characters: code 17 for AutoPegar, "O" for AutoOcultar.
inline constexpr std::string_view kPegarText = "\x11";
inline constexpr std::string_view kOcultarText = "O";

enum class KeyAction {
    Type,           // type `text` in one injection
    ToggleOcultar,  // switch the "O" repeat
    TogglePegar,    // switch the code-17 repeat
};

struct KeyEntry {
    int virtualKey;
    KeyAction action;
    std::string_view text;  // only for KeyAction::Type
};

// The two tables, in the order their keys are polled. Every command is a
// line of its own between two Enter presses (CR).
inline constexpr KeyEntry kUserKeys[] = {
    {kVkF1, KeyAction::Type, "\r/Boveda\r"},
    {kVkF2, KeyAction::Type, "\r/Online\r"},
    {kVkF3, KeyAction::Type, "\r/Resucitar\r\r/Curar\r"},
    {kVkF4, KeyAction::Type, "\r/OnlineGm\r"},
    {kVkF6, KeyAction::ToggleOcultar, {}},
    {kVkF7, KeyAction::Type, "\r/Meditar\r"},
    {kVkF8, KeyAction::Type, "\r/Comerciar\r"},
    {kVkF12, KeyAction::Type, "\r/Salir\r"},
    {kVkF9, KeyAction::TogglePegar, {}},
};

inline constexpr KeyEntry kGameMasterKeys[] = {
    {kVkF1, KeyAction::Type, "\r/Show sos\r"},
    {kVkF2, KeyAction::Type, "\r/Online\r"},
    {kVkF3, KeyAction::Type, "\r/Telep yo 1 50 50\r\r/Curar\r"},
    {kVkF4, KeyAction::Type, "\r/Teleploc\r"},
    {kVkF6, KeyAction::Type, "\r/Mata\r"},
    {kVkF7, KeyAction::Type, "\r/Meditar\r"},
    {kVkF8, KeyAction::Type, "\r/Comerciar\r"},
    {kVkF12, KeyAction::Type, "\r/Salir\r"},
};

class HotkeyDispatcher {
public:
    // Uses the key state and the injector of `services`.
    explicit HotkeyDispatcher(const Services& services) : services_(services) {}

    // Timer1: queries the keys of the selected profile in table order; each
    // key that fires is acted on before the next key is queried, unless a
    // shortcut modifier is down (then the key is the desktop's). With no
    // profile selected, no key is queried. `profile` is the profile text as
    // the window holds it, looked at once for each table.
    void PollTick(const std::string& profile);

    // Timer2: in the user profile, types the code-17 character if AutoPegar
    // is on, then "O" if AutoOcultar is on, as two injections.
    void RepeatTick(std::string_view profile);

    // The repeat switches (F6 and F9 in the user profile). The dispatcher
    // lives as long as the macro window object, so they keep their values
    // when the window is closed and opened again.
    bool AutoOcultar = false;
    bool AutoPegar = false;

private:
    template <std::size_t N>
    void runTable(const KeyEntry (&table)[N]);
    // Whether a modifier of kShortcutModifiers is down; asked once a tick,
    // only when a key fires.
    bool shortcutHeld();

    enum class Modifiers : std::uint8_t { Unread, Up, Down };
    Modifiers modifiers_ = Modifiers::Unread;  // this tick's

    const Services& services_;
};

}  // namespace macro
}  // namespace gt

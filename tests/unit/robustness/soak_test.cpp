// A long session of the macro window on the virtual clock: thousands of key
// presses of every function key, profile changes by the buttons and by
// typing into Status, the window closed and opened again now and then.
// Every press held across a poll types its command exactly once, in order;
// nothing else is typed, and the repeats follow the switches.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "forms/macro/frmMacro.h"
#include "forms/menu/frmMain.h"

using namespace gt;
using namespace gt::macro;

namespace {

// A keyboard as Windows reports it: bit 15 while down, bit 0 once a press
// has happened since that key's previous query.
class Keyboard final : public KeyState {
public:
    std::uint16_t GetAsyncKeyState(int vk) override {
        ++queries;
        auto& k = keys_[static_cast<std::size_t>(vk & 0xFF)];
        const std::uint16_t v = static_cast<std::uint16_t>((k.down ? 0x8000 : 0) | (k.pressed ? 1 : 0));
        k.pressed = false;
        return v;
    }
    void press(int vk) {
        auto& k = keys_[static_cast<std::size_t>(vk)];
        k.down = true;
        k.pressed = true;
    }
    void release(int vk) { keys_[static_cast<std::size_t>(vk)].down = false; }
    long long queries = 0;

private:
    struct Key {
        bool down = false;
        bool pressed = false;
    };
    std::array<Key, 256> keys_{};
};

const std::map<int, std::string> kUser = {
    {kVkF1, "\r/Boveda\r"},   {kVkF2, "\r/Online\r"},   {kVkF3, "\r/Resucitar\r\r/Curar\r"},
    {kVkF4, "\r/OnlineGm\r"}, {kVkF7, "\r/Meditar\r"}, {kVkF8, "\r/Comerciar\r"},
    {kVkF12, "\r/Salir\r"},
};
const std::map<int, std::string> kGameMaster = {
    {kVkF1, "\r/Show sos\r"}, {kVkF2, "\r/Online\r"},  {kVkF3, "\r/Telep yo 1 50 50\r\r/Curar\r"},
    {kVkF4, "\r/Teleploc\r"}, {kVkF6, "\r/Mata\r"},    {kVkF7, "\r/Meditar\r"},
    {kVkF8, "\r/Comerciar\r"}, {kVkF12, "\r/Salir\r"},
};

struct Session {
    fake::Fakes fakes;
    Keyboard keyboard;
    VirtualClock clock;
    App app{clock, services()};

    Services services() {
        Services s = fakes.services();
        s.keys = &keyboard;
        return s;
    }
    void runForMs(long long ms) {
        const TimePoint end = clock.now() + std::chrono::milliseconds(ms);
        while (auto due = app.nextDue()) {
            if (*due > end) break;
            clock.set(*due);
            app.runDueTimers();
        }
        clock.set(end);
    }
    frmMacro& macro() { return app.form<frmMacro>(); }
    void openMacro() {
        frmMain& m = app.form<frmMain>();
        app.click(m, m.design().slotOf("cmdMacro"));
    }
    void click(const char* button) { app.click(macro(), macro().design().slotOf(button)); }
    void typeStatus(const std::string& t) {
        app.textEdited(macro(), macro().design().slotOf("Status"), t);
    }
    const std::string& status() { return macro().ctrl("Status").text(); }
};

TEST(MacroSoak, ThousandsOfPressesEachTypedOnceInOrder) {
    Session s;
    s.app.start<frmCargar>();
    s.runForMs(20);
    s.openMacro();
    ASSERT_TRUE(s.macro().loaded());

    std::mt19937 rng(7);
    const int keys[] = {kVkF1, kVkF2,  kVkF3,  kVkF4,  kVkF5,  kVkF6,
                        kVkF7, kVkF8,  kVkF9,  kVkF10, kVkF11, kVkF12};
    std::vector<std::string> want;
    bool ocultar = false, pegar = false;
    long long msSinceOpen = 0;
    int presses = 0;
    auto& sent = s.fakes.injector.sent;

    for (int round = 0; round < 12000; ++round) {
        const auto what = static_cast<unsigned>(rng() % 100);
        if (what < 2) {
            s.click(rng() % 2 ? "Command1" : "Command2");
        } else if (what < 3) {
            s.typeStatus(rng() % 2 ? "usuarios" : "Game Master ");  // near misses
        } else if (what == 3 && round % 7 == 0) {
            // Closed and opened again: the profile is "Usuarios" anew, the
            // switches keep their values.
            s.app.closeRequested(s.macro());
            s.runForMs(static_cast<long long>(rng() % 20));
            s.openMacro();
            msSinceOpen = 0;
        }
        const std::string profile = s.status();
        const int vk = keys[rng() % std::size(keys)];
        // Held for 2 to 40 ms: always across at least one 1 ms poll.
        const long long held = 2 + static_cast<long long>(rng() % 39);
        const auto gap = static_cast<long long>(rng() % 15);
        s.keyboard.press(vk);
        ++presses;
        const std::size_t before = sent.size();
        s.runForMs(held);
        s.keyboard.release(vk);
        s.runForMs(gap);
        msSinceOpen += held + gap;

        if (profile == "Usuarios") {
            if (auto it = kUser.find(vk); it != kUser.end()) want.push_back(it->second);
            if (vk == kVkF6) ocultar = !ocultar;
            if (vk == kVkF9) pegar = !pegar;
        } else if (profile == "Game Master") {
            if (auto it = kGameMaster.find(vk); it != kGameMaster.end()) want.push_back(it->second);
        }
        // Repeats come once a second at most; take them out of the record so
        // that the commands can be compared in order.
        for (std::size_t i = before; i < sent.size();) {
            if (sent[i] == "\x11" || sent[i] == "O") {
                EXPECT_EQ(profile, "Usuarios") << "a repeat outside the user profile";
                EXPECT_TRUE(sent[i] == "O" ? ocultar : pegar) << "a repeat with its switch off";
                sent.erase(sent.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        ASSERT_EQ(sent.size(), want.size()) << "after press " << presses << " of 0x" << std::hex << vk
                                            << " in profile '" << profile << "'";
        if (!want.empty()) {
            ASSERT_EQ(sent.back(), want.back());
        }
        ASSERT_EQ(s.macro().dispatcher().AutoOcultar, ocultar);
        ASSERT_EQ(s.macro().dispatcher().AutoPegar, pegar);
    }
    EXPECT_EQ(sent, want);
    EXPECT_GT(want.size(), 5000u);
    // Every key query belongs to a poll of a loaded window: at most nine per
    // millisecond of virtual time.
    EXPECT_LE(s.keyboard.queries, 9 * s.clock.now().count() / 1000);
}

}  // namespace

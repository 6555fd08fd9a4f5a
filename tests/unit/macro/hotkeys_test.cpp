// The hotkeys as the user meets them: the macro window opened from the main
// menu, its timers on the virtual clock, a scripted key state and a
// recording injector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "forms/macro/dispatcher.h"
#include "forms/macro/frmMacro.h"
#include "forms/menu/frmMain.h"

using namespace gt;
using namespace gt::macro;

namespace {

using Texts = std::vector<std::string>;

struct HotkeyTest : ::testing::Test {
    test::Harness h;
    fake::FakeKeyState& keys = h.fakes.keys;
    const Texts& sent = h.fakes.injector.sent;

    void SetUp() override { open(); }
    void open() {
        if (!h.app.started()) h.startToMainMenu();
        h.click<frmMain>("cmdMacro");
        keys.queried.clear();
    }
    void close() {
        h.app.closeRequested(macro());
        keys.queried.clear();
    }
    frmMacro& macro() { return h.form<frmMacro>(); }
    void setProfile(const std::string& text) {
        h.app.textEdited(macro(), frmMacro::Design().slotOf("Status"), text);
    }
    void tap(int vk) {  // pressed and held across one poll
        keys.press(vk);
        h.runForMs(1);
        keys.release(vk);
    }
};

struct KeyCase {
    const char* profile;
    int vk;
    const char* typed;
};

// What each key types, byte for byte.
const KeyCase kKeyCases[] = {
    {"Usuarios", kVkF1, "\r/Boveda\r"},
    {"Usuarios", kVkF2, "\r/Online\r"},
    {"Usuarios", kVkF3, "\r/Resucitar\r\r/Curar\r"},
    {"Usuarios", kVkF4, "\r/OnlineGm\r"},
    {"Usuarios", kVkF7, "\r/Meditar\r"},
    {"Usuarios", kVkF8, "\r/Comerciar\r"},
    {"Usuarios", kVkF12, "\r/Salir\r"},
    {"Game Master", kVkF1, "\r/Show sos\r"},
    {"Game Master", kVkF2, "\r/Online\r"},
    {"Game Master", kVkF3, "\r/Telep yo 1 50 50\r\r/Curar\r"},
    {"Game Master", kVkF4, "\r/Teleploc\r"},
    {"Game Master", kVkF6, "\r/Mata\r"},
    {"Game Master", kVkF7, "\r/Meditar\r"},
    {"Game Master", kVkF8, "\r/Comerciar\r"},
    {"Game Master", kVkF12, "\r/Salir\r"},
};

TEST(HotkeyTable, EachKeyTypesItsTextInOneInjectionWithoutWaiting) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(std::string(c.profile) + " vk " + std::to_string(c.vk));
        test::Harness h;
        h.startToMainMenu();
        h.click<frmMain>("cmdMacro");
        if (std::string(c.profile) == "Game Master") h.click<frmMacro>("Command1");
        h.fakes.keys.press(c.vk);
        h.runForMs(1);
        EXPECT_EQ(h.fakes.injector.sent, Texts{c.typed});
        EXPECT_EQ(h.fakes.injector.waits, std::vector<bool>{false});
        EXPECT_FALSE(h.form<frmMacro>().dispatcher().AutoOcultar || h.form<frmMacro>().dispatcher().AutoPegar);
    }
}

TEST_F(HotkeyTest, KeysArePolledInTableOrderAndOthersNever) {
    h.runForMs(1);
    EXPECT_EQ(keys.queried, (std::vector<int>{kVkF1, kVkF2, kVkF3, kVkF4, kVkF6, kVkF7, kVkF8,
                                              kVkF12, kVkF9}));
    keys.queried.clear();
    h.click<frmMacro>("Command1");
    h.runForMs(1);
    EXPECT_EQ(keys.queried,
              (std::vector<int>{kVkF1, kVkF2, kVkF3, kVkF4, kVkF6, kVkF7, kVkF8, kVkF12}));
    // F5, F10, F11 and the Game Master's F9 do nothing, in either profile.
    for (const char* button : {"Command2", "Command1"}) {
        h.click<frmMacro>(button);
        for (int vk : {kVkF5, kVkF10, kVkF11}) keys.press(vk);
        if (std::string(button) == "Command1") keys.press(kVkF9);
        h.runForMs(50);
        EXPECT_TRUE(sent.empty()) << button;
        EXPECT_FALSE(macro().dispatcher().AutoPegar);
    }
    for (int vk : {kVkF5, kVkF10, kVkF11, kVkF9})  // their presses were never read
        EXPECT_EQ(keys.script[vk].size(), vk == kVkF9 ? 1u : 2u);
}

TEST_F(HotkeyTest, AHeldKeyFiresOnceAndAgainAfterARelease) {
    keys.press(kVkF1);
    h.runForMs(5000);
    EXPECT_EQ(sent, Texts{"\r/Boveda\r"});
    keys.release(kVkF1);
    h.runForMs(10);
    keys.press(kVkF1);
    h.runForMs(10);
    EXPECT_EQ(sent, (Texts{"\r/Boveda\r", "\r/Boveda\r"}));
}

// Keys the system did not pass on (a game run as administrator): the user is
// told once per game process, a repeat's keys included; nothing is typed again.
TEST_F(HotkeyTest, RefusedKeysAreToldOncePerGameAndNotRetried) {
    const auto& shown = h.fakes.messageBox.shown;
    auto& injector = h.fakes.injector;
    injector.eachSend = {6, 0, 0x2000, 0x3000, 41};
    tap(kVkF1);
    h.runForMs(10);
    EXPECT_EQ(sent, Texts{"\r/Boveda\r"});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].prompt, keys::kRefusedMessage);
    EXPECT_EQ(shown[0].title, "Gm_tolvane");
    tap(kVkF2);
    tap(kVkF6);  // the "O" repeat, refused alike
    h.runForMs(2100);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(sent, (Texts{"\r/Boveda\r", "\r/Online\r", "O", "O"}));
    tap(kVkF6);
    // The game started again: another process, told again.
    injector.eachSend.target = 42;
    tap(kVkF1);
    EXPECT_EQ(shown.size(), 2u);
    // Closing and opening the window does not make it tell again.
    close();
    open();
    tap(kVkF1);
    EXPECT_EQ(shown.size(), 2u);
    // Keys that arrive say nothing.
    injector.eachSend = {6, 6, 0x2000, 0x2000, 43};
    tap(kVkF1);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(HotkeyTest, OnlyExactly0x8001Fires) {
    struct {
        std::uint16_t state;
        bool fires;
    } cases[] = {{0x0001, false}, {0x8000, false}, {0x8003, false}, {0xC001, false},
                 {0xFFFF, false}, {0x0000, false}, {0x8001, true}};
    for (const auto& c : cases) {
        h.fakes.injector.sent.clear();
        keys.script[kVkF2].push_back(c.state);
        h.runForMs(1);
        EXPECT_EQ(sent.size(), c.fires ? 1u : 0u) << std::hex << c.state;
    }
}

TEST_F(HotkeyTest, F2AndF12InOneTickTypeOnlineFirst) {
    for (const char* button : {"Command2", "Command1"}) {
        h.click<frmMacro>(button);
        h.fakes.injector.sent.clear();
        keys.press(kVkF12);
        keys.press(kVkF2);
        h.runForMs(1);
        EXPECT_EQ(sent, (Texts{"\r/Online\r", "\r/Salir\r"})) << button;
        keys.release(kVkF2);
        keys.release(kVkF12);
    }
}

// A function key with Control, Alt or a logo key down is the desktop's
// (Alt+F4, Ctrl+Alt+F2, Super+F7): nothing typed, no switch. Shift and Caps
// Lock make no difference. The same codes on both programs.
TEST_F(HotkeyTest, FunctionKeysWithShortcutModifiersAreTheDesktops) {
    constexpr int kVkShift = 0x10, kVkCapsLock = 0x14;
    const struct {
        const char* held;
        std::vector<int> vks;
        bool ours;
    } mods[] = {
        {"nothing", {}, true},
        {"Shift", {kVkShift}, true},
        {"Caps Lock", {kVkCapsLock}, true},
        {"Control", {kVkControl}, false},
        {"Alt", {kVkMenu}, false},
        {"left logo", {kVkLWin}, false},
        {"right logo", {kVkRWin}, false},
        {"Control+Alt", {kVkControl, kVkMenu}, false},
        {"Shift+Control", {kVkShift, kVkControl}, false},
        {"Shift+Alt", {kVkShift, kVkMenu}, false},
    };
    const struct {
        const char* profile;
        int vk;
        const char* typed;  // null: the key toggles a switch
    } fkeys[] = {
        {"Usuarios", kVkF1, "\r/Boveda\r"},   {"Usuarios", kVkF4, "\r/OnlineGm\r"},
        {"Usuarios", kVkF6, nullptr},          {"Usuarios", kVkF9, nullptr},
        {"Game Master", kVkF2, "\r/Online\r"}, {"Game Master", kVkF6, "\r/Mata\r"},
    };
    for (const auto& m : mods)
        for (const auto& k : fkeys) {
            SCOPED_TRACE(std::string(m.held) + " + " + k.profile + " vk " + std::to_string(k.vk));
            setProfile(k.profile);
            h.fakes.injector.sent.clear();
            macro().dispatcher().AutoOcultar = macro().dispatcher().AutoPegar = false;
            for (int vk : m.vks) keys.press(vk);
            tap(k.vk);
            h.runForMs(1);
            const bool switched = macro().dispatcher().AutoOcultar || macro().dispatcher().AutoPegar;
            if (k.typed) {
                EXPECT_EQ(sent, m.ours ? Texts{k.typed} : Texts{});
                EXPECT_FALSE(switched);
            } else {
                EXPECT_TRUE(sent.empty());
                EXPECT_EQ(switched, m.ours);
            }
            for (int vk : m.vks) keys.release(vk);
            keys.script.clear();
        }
}

TEST_F(HotkeyTest, ATextThatIsNoProfileQueriesNoKeyAndTypesNoRepeat) {
    macro().dispatcher().AutoOcultar = macro().dispatcher().AutoPegar = true;
    for (const char* text : {"usuarios", "Game master", "Usuarios ", "", " Game Master", "GM"}) {
        SCOPED_TRACE(text);
        setProfile(text);
        keys.queried.clear();
        h.fakes.injector.sent.clear();
        keys.press(kVkF1);
        h.runForMs(2000);
        EXPECT_TRUE(keys.queried.empty());
        EXPECT_TRUE(sent.empty());
        keys.script.clear();
    }
}

TEST_F(HotkeyTest, TogglesInTheUserProfileDriveTheRepeats) {
    tap(kVkF9);
    EXPECT_TRUE(macro().dispatcher().AutoPegar);
    tap(kVkF6);
    EXPECT_TRUE(macro().dispatcher().AutoOcultar);
    EXPECT_TRUE(sent.empty());  // a toggle types nothing itself
    h.runForMs(1000 - 2);       // the first repeat tick, 1000 ms after opening
    EXPECT_EQ(sent, (Texts{"\x11", "O"}));
    EXPECT_EQ(h.fakes.injector.waits, (std::vector<bool>{false, false}));
    tap(kVkF9);  // AutoPegar off again
    h.runForMs(999);
    EXPECT_EQ(sent, (Texts{"\x11", "O", "O"}));
    tap(kVkF6);
    h.runForMs(3000);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(HotkeyTest, F6UnderGameMasterTypesMataAndLeavesTheSwitch) {
    h.click<frmMacro>("Command1");
    tap(kVkF6);
    EXPECT_EQ(sent, Texts{"\r/Mata\r"});
    EXPECT_FALSE(macro().dispatcher().AutoOcultar);
}

TEST_F(HotkeyTest, RepeatsStopUnderGameMasterAndResumeUnderUsuarios) {
    tap(kVkF9);
    tap(kVkF6);
    h.runForMs(998);
    ASSERT_EQ(sent.size(), 2u);
    h.click<frmMacro>("Command1");
    h.runForMs(3000);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_TRUE(macro().dispatcher().AutoOcultar && macro().dispatcher().AutoPegar);
    setProfile("Usuarios");  // typed by hand, no key pressed
    h.runForMs(1000);
    EXPECT_EQ(sent, (Texts{"\x11", "O", "\x11", "O"}));
}

TEST_F(HotkeyTest, FirstRepeatComesAFullSecondAfterOpening) {
    macro().dispatcher().AutoOcultar = true;
    h.runForMs(999);
    EXPECT_TRUE(sent.empty());
    h.runForMs(1);
    EXPECT_EQ(sent, Texts{"O"});
}

TEST_F(HotkeyTest, SwitchesSurviveACloseAndReopenWhileTheProfileComesBack) {
    tap(kVkF9);
    tap(kVkF6);
    h.click<frmMacro>("Command1");
    EXPECT_TRUE(h.fakes.injector.kept);  // the injector keeps its bindings while the window is open
    close();
    EXPECT_FALSE(h.fakes.injector.kept);
    EXPECT_TRUE(macro().dispatcher().AutoOcultar && macro().dispatcher().AutoPegar);
    h.runForMs(5000);  // closed: no poll, no repeat
    EXPECT_TRUE(keys.queried.empty());
    EXPECT_TRUE(sent.empty());

    open();
    EXPECT_TRUE(h.fakes.injector.kept);
    EXPECT_EQ(macro().ctrl("Status").text(), "Usuarios");
    h.runForMs(999);
    EXPECT_TRUE(sent.empty());
    h.runForMs(1);
    EXPECT_EQ(sent, (Texts{"\x11", "O"}));
}

TEST_F(HotkeyTest, TypingAProfileByHandEqualsItsButton) {
    setProfile("Game Master");
    tap(kVkF1);
    setProfile("game master");
    tap(kVkF1);
    h.click<frmMacro>("Command2");
    EXPECT_EQ(macro().ctrl("Status").text(), "Usuarios");
    tap(kVkF1);
    EXPECT_EQ(sent, (Texts{"\r/Show sos\r", "\r/Boveda\r"}));
}

}  // namespace

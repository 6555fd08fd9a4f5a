// Abuse of the hotkey dispatcher: random key states and random Status texts,
// tick after tick. Whatever the platform answers and whatever the user types
// into the profile box, a command is typed only for a key that fired in a
// profile whose name was read whole, with no shortcut modifier down, and
// nothing crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "forms/macro/dispatcher.h"
#include "platform/fake/fakes.h"

using namespace gt;
using namespace gt::macro;

namespace {

// What each profile does with each key, written out independently of the
// dispatcher's tables. "<O>" and "<P>" stand for the two switches.
const std::map<int, std::string> kUser = {
    {kVkF1, "\r/Boveda\r"},   {kVkF2, "\r/Online\r"},
    {kVkF3, "\r/Resucitar\r\r/Curar\r"},
    {kVkF4, "\r/OnlineGm\r"}, {kVkF6, "<O>"},
    {kVkF7, "\r/Meditar\r"},  {kVkF8, "\r/Comerciar\r"},
    {kVkF12, "\r/Salir\r"},   {kVkF9, "<P>"},
};
const std::map<int, std::string> kGameMaster = {
    {kVkF1, "\r/Show sos\r"},  {kVkF2, "\r/Online\r"},
    {kVkF3, "\r/Telep yo 1 50 50\r\r/Curar\r"},
    {kVkF4, "\r/Teleploc\r"},  {kVkF6, "\r/Mata\r"},
    {kVkF7, "\r/Meditar\r"},   {kVkF8, "\r/Comerciar\r"},
    {kVkF12, "\r/Salir\r"},
};

// One thing that happened during a tick, in order.
struct Step {
    enum Kind { Profile, Query, Send } kind;
    std::string text;  // profile read or text sent
    int vk = 0;
    std::uint16_t answer = 0;
};

struct Storm {
    std::mt19937 rng;
    std::vector<Step> log;

    explicit Storm(std::uint32_t seed) : rng(seed) {}

    std::uint16_t answer() {
        switch (rng() % 6) {
            case 0: return 0x8001;
            case 1: return 0x8000;
            case 2: return 0x0001;
            case 3: return 0;
            default: return static_cast<std::uint16_t>(rng());  // anything at all
        }
    }

    std::string profileText() {
        static const char* kNear[] = {
            "Usuarios", "Game Master", "usuarios", "Game master", "Usuarios ", " Usuarios",
            "", "Game  Master", "USUARIOS", "Usuario", "Game Master\r\n", "Game Master\t",
        };
        switch (rng() % 4) {
            case 0:
            case 1: {
                std::string s = kNear[rng() % std::size(kNear)];
                if (s == "Usuarios" && rng() % 2) s.push_back('\0');  // a hidden NUL
                return s;
            }
            case 2: return rng() % 2 ? "Usuarios" : "Game Master";
            default: {  // random bytes, malformed UTF-8 included
                std::string s(rng() % 40, '\0');
                for (char& c : s) c = static_cast<char>(rng());
                return s;
            }
        }
    }
};

class StormKeys final : public KeyState {
public:
    explicit StormKeys(Storm& s) : s_(s) {}
    std::uint16_t GetAsyncKeyState(int vk) override {
        // A shortcut modifier is held now and then, so that most presses
        // still reach the typing paths.
        const bool modifier = std::find(std::begin(kShortcutModifiers), std::end(kShortcutModifiers), vk) !=
                              std::end(kShortcutModifiers);
        const std::uint16_t a = modifier ? (s_.rng() % 8 == 0 ? s_.answer() : std::uint16_t{0}) : s_.answer();
        s_.log.push_back({Step::Query, {}, vk, a});
        return a;
    }

private:
    Storm& s_;
};

class StormInjector final : public KeyInjector {
public:
    explicit StormInjector(Storm& s) : s_(s) {}
    void SendKeys(std::string_view text, bool wait) override {
        EXPECT_FALSE(wait) << "the poll must never wait for the keystrokes";
        s_.log.push_back({Step::Send, std::string(text)});
    }

private:
    Storm& s_;
};

// Replays one tick's log against the rules and returns the number of
// commands typed; toggles are applied to the model's switches.
int checkPollTick(const std::vector<Step>& log, bool& ocultar, bool& pegar) {
    int typed = 0;
    const std::map<int, std::string>* table = nullptr;
    bool modifiersRead = false, modifierDown = false;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const Step& s = log[i];
        switch (s.kind) {
            case Step::Profile:
                // Only the whole names select a table.
                table = nullptr;
                if (s.text == "Usuarios") table = &kUser;
                if (s.text == "Game Master") table = &kGameMaster;
                break;
            case Step::Query: {
                EXPECT_NE(table, nullptr) << "a key was read with no profile selected";
                if (!table) return typed;
                const auto it = table->find(s.vk);
                EXPECT_NE(it, table->end()) << "key 0x" << std::hex << s.vk << " is not in the profile";
                if (it == table->end()) return typed;
                bool fires = s.answer == kFreshPress;
                // A key that fires is the desktop's while a shortcut
                // modifier is down: those are read once a tick, right after
                // the first key that fires.
                if (fires && !modifiersRead) {
                    modifiersRead = true;
                    for (int vk : kShortcutModifiers) {
                        ++i;
                        if (i >= log.size() || log[i].kind != Step::Query || log[i].vk != vk) {
                            ADD_FAILURE() << "the shortcut modifiers are not read in order after a press";
                            return typed;
                        }
                        modifierDown = modifierDown || (log[i].answer & 0x8000) != 0;
                    }
                }
                fires = fires && !modifierDown;
                const bool sent = i + 1 < log.size() && log[i + 1].kind == Step::Send;
                if (it->second == "<O>" || it->second == "<P>") {
                    EXPECT_FALSE(sent) << "a switch typed something";
                    if (fires) (it->second == "<O>" ? ocultar : pegar) ^= true;
                } else {
                    EXPECT_EQ(sent, fires) << "key 0x" << std::hex << s.vk << " answered 0x"
                                           << s.answer;
                    if (sent) {
                        EXPECT_EQ(log[i + 1].text, it->second);
                        ++typed;
                        ++i;
                    }
                }
                break;
            }
            case Step::Send:
                ADD_FAILURE() << "typed without a key that fired: " << s.text;
                return typed;
        }
    }
    return typed;
}

TEST(DispatcherStorm, NothingTypedWithoutAMatchingProfileAndFreshPress) {
    for (std::uint32_t seed : {1u, 2u, 3u, 20240611u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Storm storm(seed);
        StormKeys keys(storm);
        StormInjector injector(storm);
        Services services;
        services.keys = &keys;
        services.injector = &injector;
        bool modelOcultar = false, modelPegar = false;
        HotkeyDispatcher d(services);

        int typed = 0;
        for (int tick = 0; tick < 20000; ++tick) {
            storm.log.clear();
            const std::string first = storm.profileText();
            if (tick % 1000 == 999) {
                // A repeat tick: in the user profile, the code-17 character
                // and then "O", each only while its switch is on.
                d.RepeatTick(first);
                std::vector<std::string> want;
                if (first == "Usuarios" && modelPegar) want.push_back("\x11");
                if (first == "Usuarios" && modelOcultar) want.push_back("O");
                std::vector<std::string> got;
                for (const Step& s : storm.log) {
                    EXPECT_NE(s.kind, Step::Query) << "a repeat tick read a key";
                    if (s.kind == Step::Send) got.push_back(s.text);
                }
                EXPECT_EQ(got, want);
                continue;
            }
            storm.log.push_back({Step::Profile, first});
            d.PollTick(first);
            typed += checkPollTick(storm.log, modelOcultar, modelPegar);
            ASSERT_EQ(d.AutoOcultar, modelOcultar);
            ASSERT_EQ(d.AutoPegar, modelPegar);
            if (::testing::Test::HasFailure()) return;
        }
        // The storm did reach the typing paths, not only the refusals.
        EXPECT_GT(typed, 1000);
    }
}

}  // namespace

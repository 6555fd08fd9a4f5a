// The dispatcher on its own: a journal of every key query and injection shows
// the order in which it works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "forms/macro/dispatcher.h"
#include "platform/api/key_injector.h"
#include "platform/api/key_state.h"
#include "platform/api/services.h"

using namespace gt;
using namespace gt::macro;

namespace {

struct Journal {
    std::vector<std::string> lines;
};

std::string name(int vk) {
    switch (vk) {
        case kVkControl: return "Ctrl";
        case kVkMenu: return "Alt";
        case kVkLWin: return "LWin";
        case kVkRWin: return "RWin";
        default: return "F" + std::to_string(vk - 0x6F);
    }
}

class JournalKeys final : public KeyState {
public:
    explicit JournalKeys(Journal& j) : j_(j) {}
    std::uint16_t GetAsyncKeyState(int vk) override {
        j_.lines.push_back("query " + name(vk));
        auto it = answer.find(vk);
        if (it == answer.end()) return 0;
        const std::uint16_t v = it->second;
        answer.erase(it);  // a press is reported once
        return v;
    }
    std::map<int, std::uint16_t> answer;

private:
    Journal& j_;
};

class JournalInjector final : public KeyInjector {
public:
    explicit JournalInjector(Journal& j) : j_(j) {}
    void SendKeys(std::string_view text, bool wait) override {
        j_.lines.push_back("type " + std::string(text) + (wait ? " (wait)" : ""));
        if (onType) onType();
    }
    std::function<void()> onType;

private:
    Journal& j_;
};

struct DispatcherTest : ::testing::Test {
    Journal journal;
    JournalKeys keys{journal};
    JournalInjector injector{journal};
    Services services = [this] {
        Services s;
        s.keys = &keys;
        s.injector = &injector;
        return s;
    }();
    std::string profile = "Usuarios";
    HotkeyDispatcher d{services};
};

TEST_F(DispatcherTest, EachActionIsCarriedOutBeforeTheNextKeyIsQueried) {
    keys.answer = {{kVkF1, 0x8001}, {kVkF3, 0x8001}, {kVkF6, 0x8001}, {kVkF12, 0x8001}};
    d.PollTick(profile);
    const std::vector<std::string> expected = {
        "query F1",
        // The shortcut modifiers, read once in the tick, when a key first fires.
        "query Ctrl", "query Alt", "query LWin", "query RWin",
        "type \r/Boveda\r",
        "query F2",
        "query F3",  "type \r/Resucitar\r\r/Curar\r",
        "query F4",
        "query F6",  // toggles, types nothing
        "query F7",  "query F8",
        "query F12", "type \r/Salir\r",
        "query F9",
    };
    EXPECT_EQ(journal.lines, expected);
    EXPECT_TRUE(d.AutoOcultar);
    EXPECT_FALSE(d.AutoPegar);
}

TEST_F(DispatcherTest, EachTableChecksTheProfileOnItsOwn) {
    // Should the text change while the user table runs, both tables run.
    injector.onType = [this] { profile = "Game Master"; };
    keys.answer = {{kVkF1, 0x8001}};
    d.PollTick(profile);
    ASSERT_EQ(journal.lines.size(), 9u + 4u + 1u + 8u);
    EXPECT_EQ(journal.lines[5], "type \r/Boveda\r");
    EXPECT_EQ(journal.lines[14], "query F1");  // GM table, F1 already reported
}

TEST_F(DispatcherTest, RepeatTickTypesCode17ThenOAsTwoInjections) {
    d.AutoOcultar = d.AutoPegar = true;
    d.RepeatTick(profile);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"type \x11", "type O"}));
    d.RepeatTick("Game Master");  // only in the user profile
    EXPECT_EQ(journal.lines.size(), 2u);
}

}  // namespace

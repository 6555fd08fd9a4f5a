// The macro window where the platform reports key and pointer input: its
// timers wait for input instead of waking every millisecond, and the keys
// it types are the same as with the poll on the clock.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "forms/macro/dispatcher.h"
#include "forms/macro/frmMacro.h"
#include "platform/fake/fakes.h"
#include "runtime/app.h"
#include "forms/menu/frmCargar.h"
#include "forms/menu/frmMain.h"

using namespace gt;
using namespace gt::macro;
using namespace std::chrono_literals;

namespace {

// A keyboard as Windows reports it: down now, and pressed since the
// previous query of that key (cleared by the query).
class Keyboard final : public KeyState {
public:
    std::uint16_t GetAsyncKeyState(int virtualKey) override {
        const auto vk = static_cast<std::size_t>(virtualKey);
        ++queries[vk];
        const bool p = pressed[vk];
        pressed[vk] = false;
        return static_cast<std::uint16_t>((down[vk] ? 0x8000 : 0) | (p ? 1 : 0));
    }
    std::array<bool, 256> down{}, pressed{};
    std::array<int, 256> queries{};
};

struct Program {
    fake::Fakes fakes;
    Keyboard keyboard;
    VirtualClock clock;
    std::unique_ptr<App> app;
    int wakes = 0;  // times the front end woke to run timers

    explicit Program(InputKind reported) {
        fakes.input.kinds = reported;
        Services s = fakes.services();
        s.keys = &keyboard;
        app = std::make_unique<App>(clock, s);
        app->start<frmCargar>();
        runUntil(clock.now() + 20ms);  // the splash
        wakes = 0;
    }
    frmMacro& macro() { return app->form<frmMacro>(); }
    const std::vector<std::string>& sent() const { return fakes.injector.sent; }
    // Polls so far: every poll queries the first key of its table, F1.
    int count() const { return keyboard.queries[kVkF1]; }
    // Runs every tick up to `end`, each at its due time.
    void runUntil(TimePoint end) {
        while (auto due = app->nextDue()) {
            if (*due > end) break;
            clock.set(std::max(*due, clock.now()));
            if (app->runDueTimers() > 0) ++wakes;
        }
        clock.set(end);
    }
    // What the platform does with a key: changes it and reports the event.
    void key(int virtualKey, bool down) {
        const auto vk = static_cast<std::size_t>(virtualKey);
        if (down && !keyboard.down[vk]) keyboard.pressed[vk] = true;
        keyboard.down[vk] = down;
        app->inputArrived(InputKind::Keys);
    }
};

enum class Step { Press, Release, Tap, Repeat, Profile, Click, Pointer, Open };
struct At {
    int ms;
    Step step;
    int vk = 0;
    const char* text = "";
};

struct Scenario {
    const char* name;
    std::vector<At> steps;
    std::vector<std::string> typed;
};

std::string cr(const char* s) { return std::string("\r") + s + "\r"; }

// Each scenario starts with the main menu open at 20 ms and ends 3 s after
// its last step.
const Scenario kScenarios[] = {
    {"no key pressed", {{30, Step::Open}}, {}},
    {"a press types at once, a held key once only",
     {{30, Step::Open}, {400, Step::Press, kVkF1}, {2400, Step::Release, kVkF1}},
     {cr("/Boveda")}},
    {"auto-repeat of a held key types nothing more",
     {{30, Step::Open}, {400, Step::Press, kVkF2}, {433, Step::Repeat, kVkF2}, {466, Step::Repeat, kVkF2},
      {500, Step::Release, kVkF2}, {900, Step::Press, kVkF2}, {950, Step::Release, kVkF2}},
     {cr("/Online"), cr("/Online")}},
    {"pressed and released before one event is read",
     {{30, Step::Open}, {400, Step::Tap, kVkF1}}, {}},
    {"down when the window opened",
     {{25, Step::Press, kVkF3}, {30, Step::Open}, {800, Step::Release, kVkF3}},
     {"\r/Resucitar\r\r/Curar\r"}},
    {"pressed while no profile, then the profile chosen",
     {{30, Step::Open}, {100, Step::Profile, 0, "usuarios"}, {400, Step::Press, kVkF1},
      {700, Step::Profile, 0, "Usuarios"}, {900, Step::Release, kVkF1}},
     {cr("/Boveda")}},
    {"pressed in one profile, the key of the other chosen by a click",
     {{30, Step::Open}, {100, Step::Click, 0, "Command1"}, {400, Step::Press, kVkF9},
      {700, Step::Click, 0, "Command2"}, {900, Step::Release, kVkF9}},
     {"\x11", "\x11", "\x11"}},  // F9 in the user profile: AutoPegar on
    {"held across a change of profile",
     {{30, Step::Open}, {400, Step::Press, kVkF1}, {700, Step::Click, 0, "Command1"},
      {900, Step::Release, kVkF1}},
     {cr("/Boveda")}},
    {"two keys in one batch, in table order",
     {{30, Step::Open}, {400, Step::Press, kVkF12}, {400, Step::Press, kVkF2},
      {500, Step::Release, kVkF12}, {500, Step::Release, kVkF2}},
     {cr("/Online"), cr("/Salir")}},
    {"repeats on and off",
     {{30, Step::Open}, {400, Step::Press, kVkF6}, {450, Step::Release, kVkF6},
      {2500, Step::Press, kVkF6}, {2550, Step::Release, kVkF6}},
     {"O", "O"}},  // at 1030 and 2030
    {"pointer moves", {{30, Step::Open}, {400, Step::Pointer}, {401, Step::Pointer}}, {}},
};

std::vector<std::string> play(Program& p, const Scenario& sc) {
    int last = 0;
    for (const At& a : sc.steps) {
        // Steps at the same time happen before any tick of that time.
        const TimePoint t = std::chrono::milliseconds(a.ms);
        if (t > p.clock.now()) p.runUntil(t - 1us);
        p.clock.set(t);
        last = a.ms;
        switch (a.step) {
            case Step::Open: p.app->click(p.app->form<frmMain>(), frmMain::Design().slotOf("cmdMacro")); break;
            case Step::Press: p.key(a.vk, true); break;
            case Step::Release: p.key(a.vk, false); break;
            case Step::Repeat: p.key(a.vk, true); break;
            case Step::Tap: {
                const auto vk = static_cast<std::size_t>(a.vk);
                p.keyboard.down[vk] = true;
                p.keyboard.pressed[vk] = true;
                p.keyboard.down[vk] = false;
                p.app->inputArrived(InputKind::Keys);
                break;
            }
            case Step::Profile:
                p.app->textEdited(p.macro(), frmMacro::Design().slotOf("Status"), a.text);
                break;
            case Step::Click: p.app->click(p.macro(), frmMacro::Design().slotOf(a.text)); break;
            case Step::Pointer: p.app->inputArrived(InputKind::Pointer); break;
        }
    }
    p.runUntil(std::chrono::milliseconds(last + 3000));
    return p.sent();
}

TEST(MacroWakeups, TypesWhatThePollOnTheClockTypesWithoutWakingForNothing) {
    for (const Scenario& sc : kScenarios) {
        SCOPED_TRACE(sc.name);
        Program clocked(InputKind::Nothing);
        Program driven(InputKind::Keys | InputKind::Pointer);
        EXPECT_EQ(play(clocked, sc), sc.typed);
        EXPECT_EQ(play(driven, sc), sc.typed);
        // The clock-driven poll runs about every millisecond for 3 s and
        // more; the input-driven one a few times per event.
        EXPECT_GE(clocked.count(), 3000);
        EXPECT_LT(driven.count(), 2 + 3 * static_cast<int>(sc.steps.size()));
        EXPECT_LT(driven.wakes, 10 + 3 * static_cast<int>(sc.steps.size()) + 2 * static_cast<int>(sc.typed.size()));
    }
}

struct WakeupTest : ::testing::Test {
    Program p{InputKind::Keys | InputKind::Pointer};
    void SetUp() override {
        p.runUntil(30ms);
        p.app->click(p.app->form<frmMain>(), frmMain::Design().slotOf("cmdMacro"));
    }
};

TEST_F(WakeupTest, OneLookAtOpeningThenNothingWhileNoInputComes) {
    p.runUntil(40ms);  // the first poll at 31 ms, the cursor at 35 ms
    EXPECT_EQ(p.count(), 1);
    EXPECT_EQ(p.fakes.cursor.calls, 1);
    EXPECT_EQ(p.macro().ctrl("MouseX").text(), "0");
    const int wakes = p.wakes;
    p.runUntil(600s);
    EXPECT_EQ(p.wakes, wakes);
    EXPECT_EQ(p.count(), 1);
    EXPECT_FALSE(p.app->nextDue());
}

TEST_F(WakeupTest, AKeyEventPollsAtOnceAndOnlyOnce) {
    p.runUntil(1000ms + 300us);
    const int before = p.count();
    p.key(kVkF1, true);
    ASSERT_TRUE(p.app->nextDue());
    EXPECT_LE(*p.app->nextDue(), p.clock.now());  // grid points went by: due at once
    p.app->runDueTimers();                        // the clock has not moved
    EXPECT_EQ(p.count(), before + 1);
    EXPECT_EQ(p.sent(), std::vector<std::string>{cr("/Boveda")});
    // A second event in the same millisecond waits for the next grid point.
    p.key(kVkF1, false);
    EXPECT_EQ(p.app->nextDue(), TimePoint(1001ms));
    p.runUntil(5s);
    EXPECT_EQ(p.count(), before + 2);
}

TEST_F(WakeupTest, PointerMotionRefreshesTheDisplayAtMostEveryFiveMilliseconds) {
    p.runUntil(100ms);
    const int before = p.fakes.cursor.calls;
    for (int t = 100; t < 200; ++t) {  // motion every millisecond for 100 ms
        p.fakes.cursor.pos = PointApi{t, -t};
        p.app->inputArrived(InputKind::Pointer);
        p.runUntil(std::chrono::milliseconds(t + 1));
    }
    p.runUntil(10s);
    EXPECT_EQ(p.fakes.cursor.calls - before, 21);  // at 100 and every 5 ms to 200
    EXPECT_EQ(p.macro().ctrl("MouseX").text(), "199");
    EXPECT_EQ(p.macro().ctrl("MouseY").text(), "-199");
    // Text typed into a cursor box is still overwritten at the next tick.
    p.app->textEdited(p.macro(), frmMacro::Design().slotOf("MouseX"), "hola");
    p.runUntil(10005ms);
    EXPECT_EQ(p.macro().ctrl("MouseX").text(), "199");
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "design_table.h"
#include "harness.h"
#include "forms/menu/frmMain.h"
#include "forms/stopwatch/frmContador.h"

using namespace gt;

namespace {

constexpr Color kWhite = 0xFFFFFF, kBlack = 0x000000;

TEST(StopwatchDesign, WindowAndControlsAsDesigned) {
    using test::ControlRow;
    const auto label = ControlKind::Label;
    const auto button = ControlKind::Button;
    // Counters: transparent labels with white text; colons: white on black.
    const std::vector<ControlRow> rows = {
        {"MiliSegundos", -1, label, "00", kWhite, {}, true},
        {"Label1", 0, label, ":", kWhite, kBlack},
        {"Segundos", -1, label, "00", kWhite, {}, true},
        {"Label1", 1, label, ":", kWhite, kBlack},
        {"Minutos", -1, label, "00", kWhite, {}, true},
        {"Label2", -1, label, ":", kWhite, kBlack},
        {"Horas", -1, label, "00", kWhite, {}, true},
        {"Command1", -1, button, "Comenzar", {}, {}},
        {"Command2", -1, button, "Stop", {}, {}},
        {"Command3", -1, button, "Restartear", {}, {}},
        {"Check1", -1, ControlKind::CheckBox, "Siempre Visible", kWhite, kBlack},
    };
    const FormDesign& d = frmContador::Design();
    test::expectToolWindow(d, {"Contador", 1830, 1455, kBlack}, rows, {{"Timer1", 1000, false}});
    EXPECT_EQ(test::tabOrder(d), (std::vector<std::string>{"Check1", "Command1", "Command2", "Command3"}));
}

// The counters read as the user reads them, left to right on one line:
// seconds, minutes, hours, days, a colon between each two.
TEST(StopwatchDesign, CountersReadLeftToRightOnOneLine) {
    const FormDesign& d = frmContador::Design();
    const std::pair<const char*, int> order[] = {{"MiliSegundos", -1}, {"Label1", 0}, {"Segundos", -1}, {"Label1", 1},
                                                 {"Minutos", -1},      {"Label2", -1}, {"Horas", -1}};
    const ControlDesign* last = nullptr;
    for (const auto& [name, index] : order) {
        SCOPED_TRACE(name);
        const int slot = d.slotOf(name, index);
        ASSERT_GE(slot, 0);
        const ControlDesign& c = d.controls[static_cast<std::size_t>(slot)];
        if (last) {
            EXPECT_GT(c.left, last->left);
            EXPECT_EQ(c.top, last->top);
        }
        last = &c;
    }
}

// The end-to-end scripts click "Comenzar" and "Stop" at these points, and
// compare the counters' glyphs in these blocks of their screenshots (pixels
// at 96 dpi): each is on its control.
TEST(StopwatchDesign, WhereTheScriptsPointIsWhatTheyMean) {
    const FormDesign& d = frmContador::Design();
    EXPECT_EQ(test::controlAt(d, 36, 36), "Command1");
    EXPECT_EQ(test::controlAt(d, 88, 36), "Command2");
    const std::pair<int, const char*> zeros[] = {{8, "MiliSegundos"}, {32, "Segundos"}, {56, "Minutos"}, {80, "Horas"}};
    for (const auto& [x, counter] : zeros) EXPECT_EQ(test::controlHolding(d, x, 8, 15, 16), counter);
}

// The stopwatch opened from the main menu, as the user reaches it.
struct Stopwatch : ::testing::Test {
    test::Harness h;
    void SetUp() override {
        h.startToMainMenu();
        h.click<frmMain>("cmdContador");
    }
    frmContador& w() { return h.form<frmContador>(); }
    // The four counters left to right, as the window shows them.
    std::string shown() {
        return h.text<frmContador>("MiliSegundos") + ":" + h.text<frmContador>("Segundos") + ":" +
               h.text<frmContador>("Minutos") + ":" + h.text<frmContador>("Horas");
    }
    bool running() { return w().ctrl("Timer1").enabled(); }
    void ticks(long long n) { h.runForMs(n * 1000); }
    const std::vector<fake::ShownMessage>& reports() { return h.fakes.messageBox.shown; }
};

TEST_F(Stopwatch, OpensStoppedAtZeroInPlaceOfTheMainMenu) {
    EXPECT_TRUE(w().visible());
    EXPECT_FALSE(h.form<frmMain>().loaded());
    EXPECT_EQ(shown(), "0:0:0:0");  // never the design-time "00"
    EXPECT_EQ(frmContador::Design().controls[0].text, "00");
    EXPECT_FALSE(running());
    EXPECT_EQ(w().ctrl("Timer1").interval(), 1000);
    EXPECT_EQ(w().ctrl("Check1").value(), 0.0f);
    EXPECT_EQ(w().focusSlot(), frmContador::Design().slotOf("Check1"));
    ticks(5);
    EXPECT_EQ(shown(), "0:0:0:0");
}

TEST_F(Stopwatch, CarriesOneUnitPerTickInTheDesignedOrder) {
    const struct {
        long long ticks;
        const char* shows;
    } cases[] = {
        {59, "59:0:0:0"},      {60, "0:1:0:0"},       {61, "1:1:0:0"},
        {3599, "59:59:0:0"},   {3600, "0:60:0:0"},    {3601, "1:0:1:0"},
        {216000, "0:60:59:0"}, {216001, "1:0:60:0"},  {216002, "2:0:0:1"},
    };
    h.click<frmContador>("Command1");
    long long done = 0;
    for (const auto& c : cases) {
        ticks(c.ticks - done);
        done = c.ticks;
        EXPECT_EQ(shown(), c.shows) << "after " << c.ticks << " ticks";
    }
}

TEST_F(Stopwatch, StopReportsTheCountAndComenzarGoesOnFromIt) {
    h.click<frmContador>("Command1");
    ticks(75);
    h.fakes.messageBox.onShow = [&] { EXPECT_FALSE(running()); };  // off before the box
    h.click<frmContador>("Command2");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].prompt, "Tiempo: 15 Segndos, 1 Minutos, 0 Horas, 0 Dias.");
    EXPECT_EQ(reports()[0].style, vbOKOnly);
    EXPECT_EQ(reports()[0].title, "Gm_tolvane");
    EXPECT_EQ(shown(), "15:1:0:0");
    ticks(10);
    EXPECT_EQ(shown(), "15:1:0:0");

    h.click<frmContador>("Command1");
    h.click<frmContador>("Command1");  // already running: changes nothing
    ticks(45);
    EXPECT_EQ(shown(), "0:2:0:0");
}

TEST_F(Stopwatch, StopOnAFreshWindowAndTwiceGivesTheSameReport) {
    h.click<frmContador>("Command2");
    h.click<frmContador>("Command2");
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0].prompt, "Tiempo: 0 Segndos, 0 Minutos, 0 Horas, 0 Dias.");
    EXPECT_EQ(reports()[1].prompt, reports()[0].prompt);
    EXPECT_FALSE(running());
}

TEST_F(Stopwatch, RestartearZeroesTheCountersAndLeavesTheTimerAlone) {
    h.click<frmContador>("Command1");
    ticks(3661);
    h.click<frmContador>("Command3");
    EXPECT_EQ(shown(), "0:0:0:0");
    EXPECT_TRUE(running());
    ticks(1);
    EXPECT_EQ(shown(), "1:0:0:0");

    h.click<frmContador>("Command2");
    h.click<frmContador>("Command3");
    EXPECT_EQ(shown(), "0:0:0:0");
    EXPECT_FALSE(running());
    ticks(3);
    EXPECT_EQ(shown(), "0:0:0:0");
}

TEST_F(Stopwatch, ClosingLosesTheCountAndBringsBackTheMainMenu) {
    h.click<frmContador>("Command1");
    h.app.checkBoxClicked(w(), w().design().slotOf("Check1"));
    ticks(42);
    h.app.closeRequested(w());
    EXPECT_FALSE(w().loaded());
    EXPECT_TRUE(h.form<frmMain>().visible());
    EXPECT_FALSE(h.app.ended());
    ticks(5);  // the timer went with the window

    h.click<frmMain>("cmdContador");
    EXPECT_EQ(shown(), "0:0:0:0");
    EXPECT_FALSE(running());
    EXPECT_EQ(w().ctrl("Check1").value(), 0.0f);
}

TEST_F(Stopwatch, SiempreVisibleFollowsTheCheckBox) {
    auto& calls = h.fakes.topMost.calls;
    const int check = w().design().slotOf("Check1");
    h.app.checkBoxClicked(w(), check);
    h.app.checkBoxClicked(w(), check);
    h.click<frmContador>("Command1");  // works the same while running
    h.app.checkBoxClicked(w(), check);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair(w().hWnd(), true));
    EXPECT_EQ(calls[1], std::make_pair(w().hWnd(), false));
    EXPECT_EQ(calls[2], std::make_pair(w().hWnd(), true));

    w().ctrl("Check1").setValue(2.0f);  // grayed: the stacking order is left alone
    w().Check1_Click();
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace

namespace {

// When the program is held up (a long load, a busy machine), the late tick
// counts every second that passed, each with its own carry, in order: the
// window shows what as many ticks on time would have shown.
TEST_F(Stopwatch, ALateTickCountsEverySecondThatPassed) {
    const struct {
        long long before;  // seconds counted on time first
        long long stall;   // then held up this long
        const char* shows;
    } cases[] = {
        {3, 7, "10:0:0:0"},
        {55, 7, "2:1:0:0"},         // one minute carry inside the stall
        {50, 130, "0:3:0:0"},       // three carries, one per minute
        {3590, 20, "10:0:1:0"},     // minutes "60" for one second, then the hour carry
        {0, 216002, "2:0:0:1"},     // days
    };
    for (const auto& c : cases) {
        h.click<frmContador>("Command3");
        h.click<frmContador>("Command1");
        ticks(c.before);
        // Nothing runs for the length of the stall; then the loop turns.
        h.clock.advance(std::chrono::seconds(c.stall));
        h.app.runDueTimers();
        EXPECT_EQ(shown(), c.shows) << c.before << " + " << c.stall;
        h.click<frmContador>("Command2");
        h.fakes.messageBox.shown.clear();
    }
}

}  // namespace

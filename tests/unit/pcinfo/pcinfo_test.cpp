#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "windows/pcinfo/frmInfo.h"
#include "windows/menu/frmMain.h"

using namespace gt;

namespace {

// Counts how often the renderer is told to redraw each box.
struct ChangeCount : FormObserver {
    std::map<int, int> changes;
    void controlChanged(Form&, int slot) override { ++changes[slot]; }
};

struct PcInfo : ::testing::Test {
    test::Harness h;
    fake::FakeHostInfo& host = h.fakes.hostInfo;
    void SetUp() override {
        h.startToMainMenu();
        h.click<frmMain>("cmdDatIp");
    }
    frmInfo& w() { return h.form<frmInfo>(); }
    std::string name() { return h.text<frmInfo>("txtNombre"); }
    std::string ip() { return h.text<frmInfo>("txtIP"); }
};

TEST_F(PcInfo, ShowsLoadingUntilTheFirstTickThenTheValues) {
    EXPECT_TRUE(w().visible());
    EXPECT_EQ(w().focusSlot(), frmInfo::Design().slotOf("txtIP"));
    h.runForMs(499);
    EXPECT_EQ(name(), "Loading...");
    EXPECT_EQ(ip(), "Loading...");
    EXPECT_EQ(host.nameQueries, 0);
    h.runForMs(1);
    EXPECT_EQ(name(), "equipo-gm");
    EXPECT_EQ(ip(), "192.0.2.10");
}

TEST_F(PcInfo, AsksEveryHalfSecondAndShowsAChangeWithinIt) {
    h.runForMs(2000);
    EXPECT_EQ(host.nameQueries, 4);
    EXPECT_EQ(host.ipQueries, 4);
    h.runForMs(100);
    // A loopback listed first is passed over: the window chooses.
    host.interfaces = std::vector<Ipv4Interface>{{true, true, 0x7F000001}, {true, false, 0xC6336407}};  // 198.51.100.7
    host.name = "";  // an empty answer is shown as it is
    h.runForMs(399);
    EXPECT_EQ(ip(), "192.0.2.10");
    h.runForMs(1);
    EXPECT_EQ(ip(), "198.51.100.7");
    EXPECT_EQ(name(), "");
}

TEST_F(PcInfo, AFailingQueryLeavesTheBoxesAsTheyAre) {
    host.name = std::nullopt;  // the tick ends there: the address is not asked for
    h.runForMs(500);
    EXPECT_EQ(name(), "Loading...");
    EXPECT_EQ(ip(), "Loading...");
    EXPECT_EQ(host.ipQueries, 0);

    host.name = "equipo-gm";
    host.interfaces = std::nullopt;
    h.runForMs(500);
    EXPECT_EQ(name(), "equipo-gm");
    EXPECT_EQ(ip(), "Loading...");

    host.interfaces = std::vector<Ipv4Interface>{};  // no network at all
    h.runForMs(500);
    EXPECT_EQ(ip(), "127.0.0.1");
    EXPECT_TRUE(w().loaded());
}

TEST_F(PcInfo, UnchangedValuesDoNotTouchTheBoxes) {
    h.runForMs(500);
    ChangeCount count;
    h.app.setObserver(&count);
    h.runForMs(5000);
    h.app.setObserver(nullptr);
    EXPECT_TRUE(count.changes.empty());  // a selection in either box stays
    EXPECT_EQ(host.nameQueries, 11);
}

TEST_F(PcInfo, ReopeningShowsLoadingAgain) {
    h.runForMs(1000);
    h.app.closeRequested(w());
    EXPECT_FALSE(w().loaded());
    const int asked = host.nameQueries;
    h.runForMs(1000);
    EXPECT_EQ(host.nameQueries, asked);  // the timer went with the window
    h.click<frmMain>("cmdDatIp");
    EXPECT_EQ(name(), "Loading...");
    EXPECT_EQ(ip(), "Loading...");
    h.runForMs(500);
    EXPECT_EQ(name(), "equipo-gm");
}

}  // namespace

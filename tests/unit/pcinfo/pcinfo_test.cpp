#include <gtest/gtest.h>

#include <string>

#include "design_table.h"
#include "harness.h"
#include "forms/pcinfo/frmInfo.h"
#include "forms/menu/frmMain.h"

using namespace gt;

namespace {

TEST(PcInfoDesign, WindowAndControlsAsDesigned) {
    using test::ControlRow;
    constexpr Color kWhite = 0xFFFFFF, kBlack = 0x000000, kDarkGrey = 0x404040;
    ControlRow caption{"Label1", 0, ControlKind::Label, "Nombre Local de tu PC", kWhite, kBlack};
    caption.font = "Arial";
    caption.fontSize = 8.25;
    ControlRow ipCaption = caption;
    ipCaption.index = 1;
    ipCaption.text = "IP Local de tu PC";
    ControlRow name{"txtNombre", -1, ControlKind::TextBox, "Loading...", kWhite, kDarkGrey};
    name.readOnly = true;
    ControlRow ip = name;
    ip.name = "txtIP";
    ControlRow note{"Label4", 1, ControlKind::Label, "Los Datos son correspondientes a los de tu PC", kWhite, kBlack};
    note.alignment = Alignment::Center;
    const FormDesign& d = frmInfo::Design();
    test::expectToolWindow(d, {"Informacion de tu PC", 4755, 1170, kBlack}, {caption, name, ipCaption, ip, note},
                           {{"Timer1", 500, true}});
    // Labels take no focus: the address first, then the name.
    EXPECT_EQ(test::tabOrder(d), (std::vector<std::string>{"txtIP", "txtNombre"}));
}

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

// The macro window and the two key legends: designs, the profile buttons,
// "Teclas", the cursor display and what closing the window does.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>

#include "harness.h"
#include "forms/macro/frmMacro.h"
#include "forms/macro/frmMacroGM.h"
#include "forms/macro/frmMacroUsuario.h"
#include "forms/menu/frmMain.h"

using namespace gt;

namespace {

const ControlDesign& control(const FormDesign& d, const char* name, int index = -1) {
    const int slot = d.slotOf(name, index);
    if (slot < 0) throw std::logic_error(std::string("no control ") + name);
    return d.controls[static_cast<std::size_t>(slot)];
}

struct Row {
    const char* name;
    int index;
    ControlKind kind;
    const char* text;
    int l, t, w, h;
    int tab;
    const char* container;
    bool grey;  // white on 0x808080
};

const Row kMacroRows[] = {
    {"Command2", -1, ControlKind::Button, "Usuarios", 120, 120, 1215, 255, 7, "", false},
    {"Command1", -1, ControlKind::Button, "Game Master", 120, 600, 1215, 255, 6, "", false},
    {"Label3", -1, ControlKind::Label, "Estado:", 1920, 120, 1215, 255, 9, "", false},
    {"Status", -1, ControlKind::TextBox, "Usuarios", 1920, 360, 1215, 285, 8, "", true},
    {"Command3", -1, ControlKind::Button, "Teclas", 1920, 720, 1215, 255, 5, "", false},
    {"Line1", -1, ControlKind::Line, "", 1200, 240, 1560, 240, -1, "", false},
    {"Line2", -1, ControlKind::Line, "", 1200, 720, 1560, 720, -1, "", false},
    {"Line3", -1, ControlKind::Line, "", 1560, 240, 1560, 720, -1, "", false},
    {"Line4", -1, ControlKind::Line, "", 1560, 480, 1920, 480, -1, "", false},
    {"Frame1", -1, ControlKind::Frame, "Mouse", 0, 960, 3255, 735, 0, "", false},
    {"Label1", 0, ControlKind::Label, "X:", 120, 360, 735, 255, 4, "Frame1", false},
    {"MouseX", -1, ControlKind::TextBox, "", 360, 360, 975, 285, 1, "Frame1", true},
    {"Label1", 1, ControlKind::Label, "Y:", 1800, 360, 735, 255, 3, "Frame1", false},
    {"MouseY", -1, ControlKind::TextBox, "", 2040, 360, 975, 285, 2, "Frame1", true},
};

TEST(MacroDesign, WindowAndControlsAsDesigned) {
    const FormDesign& d = frmMacro::Design();
    EXPECT_EQ(d.caption, "Macro Usuarios / GM");
    EXPECT_EQ(d.border, BorderKind::FixedToolWindow);
    EXPECT_EQ(d.clientWidth, 3300);
    EXPECT_EQ(d.clientHeight, 1815);
    EXPECT_FALSE(d.showInTaskbar);
    EXPECT_FALSE(d.hasIcon);
    EXPECT_EQ(d.startPosition, StartPosition::WindowsDefault);
    ASSERT_EQ(d.controls.size(), std::size(kMacroRows) + 3);
    for (const Row& r : kMacroRows) {
        SCOPED_TRACE(std::string(r.name) + "(" + std::to_string(r.index) + ")");
        const ControlDesign& c = control(d, r.name, r.index);
        EXPECT_EQ(c.kind, r.kind);
        EXPECT_EQ(c.text, r.text);
        EXPECT_EQ(c.left, r.l);
        EXPECT_EQ(c.top, r.t);
        EXPECT_EQ(c.width, r.w);
        EXPECT_EQ(c.height, r.h);
        EXPECT_EQ(c.tabIndex, r.tab);
        EXPECT_EQ(c.container, r.container);
        EXPECT_EQ(c.backColor, r.grey ? std::optional<Color>(0x808080) : std::nullopt);
        EXPECT_EQ(c.foreColor, r.grey ? std::optional<Color>(0xFFFFFF) : std::nullopt);
        if (c.kind == ControlKind::TextBox) {
            EXPECT_FALSE(c.multiLine || c.readOnly);
        }
    }
    for (auto [name, ms] : {std::pair{"Timer1", 1}, {"Timer2", 1000}, {"Timer3", 5}}) {
        const ControlDesign& t = control(d, name);
        EXPECT_EQ(t.kind, ControlKind::Timer);
        EXPECT_EQ(t.interval, ms);
        EXPECT_TRUE(t.enabled);
    }
}

struct LegendRow {
    int index;
    const char* caption;
    int top, width;
};

void expectLegend(const FormDesign& d, const std::vector<LegendRow>& rows) {
    ASSERT_EQ(d.controls.size(), rows.size());
    EXPECT_EQ(d.border, BorderKind::FixedSingle);
    EXPECT_TRUE(d.showInTaskbar);
    EXPECT_FALSE(d.hasIcon);
    EXPECT_FALSE(d.backColor.has_value());
    for (const LegendRow& r : rows) {
        SCOPED_TRACE(r.caption);
        const ControlDesign& c = control(d, "Label1", r.index);
        EXPECT_EQ(c.kind, ControlKind::Label);
        EXPECT_EQ(c.text, r.caption);
        EXPECT_EQ(c.left, 120);
        EXPECT_EQ(c.top, r.top);
        EXPECT_EQ(c.width, r.width);
        EXPECT_EQ(c.height, 255);
        EXPECT_EQ(c.alignment, Alignment::Left);
        EXPECT_TRUE(c.fontName.empty());
        EXPECT_FALSE(c.backColor || c.foreColor);
    }
}

TEST(LegendDesign, UserLegend) {
    const FormDesign& d = frmMacroUsuario::Design();
    EXPECT_EQ(d.caption, "Usuarios");
    EXPECT_EQ(d.clientWidth, 2025);
    EXPECT_EQ(d.clientHeight, 3720);
    EXPECT_EQ(d.startPosition, StartPosition::Manual);  // outer corner at the screen's corner
    EXPECT_EQ(d.left, 0);
    EXPECT_EQ(d.top, 0);
    expectLegend(d, {{0, "F1: /Boveda", 120, 975},
                     {1, "F2: /Online", 480, 975},
                     {2, "F3: /Resucitar /Curar", 840, 1575},
                     {3, "F4: /Online Gm", 1200, 1455},
                     {4, "F5: Nada", 1560, 975},
                     {5, "F6: Ocultarse", 1920, 975},
                     {6, "F7: /Meditar", 2280, 1575},
                     {7, "F8: /Comerciar", 2640, 1455},
                     {8, "F9: Pegar", 3000, 1455},
                     {9, "F12: /Salir", 3360, 1455}});
}

TEST(LegendDesign, GameMasterLegendHasNoElement8) {
    const FormDesign& d = frmMacroGM::Design();
    EXPECT_EQ(d.caption, "GM");
    EXPECT_EQ(d.clientWidth, 2025);
    EXPECT_EQ(d.clientHeight, 3705);
    EXPECT_EQ(d.startPosition, StartPosition::WindowsDefault);
    EXPECT_EQ(d.slotOf("Label1", 8), -1);
    expectLegend(d, {{0, "F1: /Show SOS", 120, 1575},
                     {1, "F2: /Online", 480, 975},
                     {2, "F3: Ullatorpe", 840, 1575},
                     {3, "F4: /Teleploc", 1200, 1455},
                     {4, "F5: Nada", 1560, 975},
                     {5, "F6: /Mata", 1920, 975},
                     {6, "F7: /Meditar", 2280, 1575},
                     {7, "F8: /Comerciar", 2640, 1455},
                     {9, "F12: /Salir", 3000, 1455}});
}

// Counts the loads of each window.
struct Loads : FormObserver {
    std::map<std::string, int> n;
    void formLoaded(Form& f) override { ++n[f.name()]; }
};

struct MacroWindowTest : ::testing::Test {
    test::Harness h;
    Loads loads;
    void SetUp() override {
        h.startToMainMenu();
        h.app.setObserver(&loads);
        h.click<frmMain>("cmdMacro");
    }
    void TearDown() override { h.app.setObserver(nullptr); }
    frmMacro& macro() { return h.form<frmMacro>(); }
    std::string text(const char* name) { return macro().ctrl(name).text(); }
    void setText(const char* name, const std::string& t) {
        h.app.textEdited(macro(), frmMacro::Design().slotOf(name), t);
    }
};

TEST_F(MacroWindowTest, OpensOverTheHiddenMainMenuWithFocusInMouseX) {
    EXPECT_TRUE(macro().visible());
    EXPECT_FALSE(h.form<frmMain>().visible());
    EXPECT_EQ(text("Status"), "Usuarios");
    EXPECT_EQ(macro().focusSlot(), frmMacro::Design().slotOf("MouseX"));
    EXPECT_FALSE(macro().dispatcher().AutoOcultar || macro().dispatcher().AutoPegar);
}

TEST_F(MacroWindowTest, ProfileButtonsWriteStatus) {
    frmMacro& m = h.form<frmMacro>();
    const int gm = m.design().slotOf("Command1");
    // Each profile button is described by the profile, for a screen reader.
    EXPECT_EQ(m.description(gm), "Estado: Usuarios");
    h.click<frmMacro>("Command1");
    EXPECT_EQ(text("Status"), "Game Master");
    EXPECT_EQ(m.description(gm), "Estado: Game Master");
    EXPECT_EQ(m.description(m.design().slotOf("Command3")), "Estado: Game Master");
    EXPECT_EQ(m.description(m.design().slotOf("MouseX")), "");
    h.click<frmMacro>("Command2");
    EXPECT_EQ(text("Status"), "Usuarios");
}

TEST_F(MacroWindowTest, TeclasOpensTheLegendOfTheProfileText) {
    struct {
        const char* status;
        bool user, gm;
    } cases[] = {{"Usuarios", true, false},    {"Game Master", false, true},
                 {"usuarios", false, false},   {"Game Master ", false, false},
                 {"", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        for (Form* f : {static_cast<Form*>(&h.form<frmMacroUsuario>()),
                        static_cast<Form*>(&h.form<frmMacroGM>())})
            h.app.closeRequested(*f);
        loads.n.clear();
        setText("Status", c.status);
        h.click<frmMacro>("Command3");
        h.click<frmMacro>("Command3");  // a second click makes no second copy
        EXPECT_EQ(h.form<frmMacroUsuario>().visible(), c.user);
        EXPECT_EQ(h.form<frmMacroGM>().visible(), c.gm);
        EXPECT_EQ(loads.n["frmMacroUsuario"], c.user ? 1 : 0);
        EXPECT_EQ(loads.n["frmMacroGM"], c.gm ? 1 : 0);
    }
}

TEST_F(MacroWindowTest, BothLegendsStayOpenAfterTheMacroWindowCloses) {
    h.click<frmMacro>("Command3");
    h.click<frmMacro>("Command1");
    h.click<frmMacro>("Command3");
    h.app.closeRequested(macro());
    EXPECT_TRUE(h.form<frmMacroUsuario>().visible());
    EXPECT_TRUE(h.form<frmMacroGM>().visible());
    EXPECT_TRUE(h.form<frmMain>().visible());
}

TEST_F(MacroWindowTest, CursorDisplayEveryFiveMilliseconds) {
    struct {
        PointApi pos;
        bool ok;
        const char* x;
        const char* y;
    } cases[] = {
        {{0, 0}, true, "0", "0"},
        {{1919, 1079}, true, "1919", "1079"},
        {{-1280, 35}, true, "-1280", "35"},  // a screen left of the primary one
        {{7, -200}, true, "7", "-200"},
        {{INT32_MIN, INT32_MAX}, true, "-2147483648", "2147483647"},
        {{640, 480}, false, "0", "0"},  // the query failed
    };
    auto& cursor = h.fakes.cursor;
    cursor.pos = {12, 34};
    h.runForMs(4);
    EXPECT_EQ(text("MouseX"), "");  // empty until the first tick, 5 ms after opening
    h.runForMs(1);
    EXPECT_EQ(text("MouseX"), "12");
    EXPECT_EQ(text("MouseY"), "34");
    for (const auto& c : cases) {
        cursor.pos = c.pos;
        cursor.ok = c.ok;
        setText("MouseX", "typed");  // the user's text is overwritten
        h.runForMs(5);
        EXPECT_EQ(text("MouseX"), c.x) << c.x;
        EXPECT_EQ(text("MouseY"), c.y) << c.y;
    }
}

TEST_F(MacroWindowTest, ClosingStopsTheTimersAndReopeningRestoresTheDesign) {
    h.click<frmMacro>("Command1");
    h.runForMs(10);
    h.app.closeRequested(macro());
    EXPECT_FALSE(macro().loaded());
    const int calls = h.fakes.cursor.calls;
    h.fakes.keys.queried.clear();
    h.runForMs(3000);
    EXPECT_EQ(h.fakes.cursor.calls, calls);
    EXPECT_TRUE(h.fakes.keys.queried.empty());
    h.click<frmMain>("cmdMacro");
    EXPECT_EQ(text("Status"), "Usuarios");
    EXPECT_EQ(text("MouseX"), "");
    EXPECT_EQ(text("MouseY"), "");
}

TEST_F(MacroWindowTest, ClosingBringsTheMainMenuBackWithItsHelpText) {
    h.app.closeRequested(macro());
    h.mouseMove<frmMain>("cmdMacro");
    h.click<frmMain>("cmdMacro");
    const std::size_t icons = h.fakes.notifyIcon.calls.size();
    h.app.closeRequested(macro());
    EXPECT_TRUE(h.form<frmMain>().visible());
    EXPECT_EQ(h.form<frmMain>().ctrl("txtInformacion").text(), "Macro que sirve para GMs y Users");
    EXPECT_EQ(h.fakes.notifyIcon.calls.size(), icons);  // shown again, not loaded again
    EXPECT_FALSE(h.app.ended());
}

// The main menu back on screen (another start of the program) while the macro
// window is open: its button shows the open window as it is.
TEST_F(MacroWindowTest, MacroButtonWhileTheWindowIsOpenLeavesStatusAlone) {
    for (const char* status : {"Game Master", "texto a mano", ""}) {
        SCOPED_TRACE(status);
        setText("Status", status);
        frmMain::showForAnotherStart(h.app);
        ASSERT_TRUE(h.form<frmMain>().visible());
        loads.n.clear();
        h.click<frmMain>("cmdMacro");
        EXPECT_EQ(text("Status"), status);
        EXPECT_TRUE(macro().visible());
        EXPECT_EQ(loads.n["frmMacro"], 0);
    }
}

TEST_F(MacroWindowTest, ClosingLoadsTheMainMenuWhenItWasClosed) {
    h.form<frmMain>().Show();
    h.app.closeRequested(h.form<frmMain>());
    ASSERT_FALSE(h.form<frmMain>().loaded());
    loads.n.clear();
    h.app.closeRequested(macro());
    EXPECT_TRUE(h.form<frmMain>().visible());
    EXPECT_EQ(loads.n["frmMain"], 1);
    EXPECT_EQ(h.form<frmMain>().ctrl("txtInformacion").text(), "");
    EXPECT_FALSE(h.app.ended());
}

}  // namespace

namespace {

// A desktop that cannot type keys (no XTEST) says so in the macro window
// itself; the profile and the cursor display stay as they are.
TEST(MacroWindow, SaysWhatTheDesktopLacks) {
    for (const char* problem : {static_cast<const char*>(nullptr), "Sin XTEST: no se escriben teclas"}) {
        fake::Fakes fakes;
        VirtualClock clock;
        Services s = fakes.services();
        s.macroInputProblem = problem;
        App app(clock, s);
        app.event([&] { app.show<frmMacro>(); });
        frmMacro& m = app.form<frmMacro>();
        EXPECT_EQ(m.ctrl("Frame1").text(), problem ? problem : "Mouse");
        EXPECT_EQ(m.ctrl("Status").text(), "Usuarios");
    }
}

}  // namespace

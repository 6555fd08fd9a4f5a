// The macro window and the two key legends: designs, the profile buttons,
// "Teclas", the cursor display and what closing the window does.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>

#include "design_table.h"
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

TEST(MacroDesign, WindowAndControlsAsDesigned) {
    using test::ControlRow;
    const auto button = ControlKind::Button;
    const auto line = ControlKind::Line;
    const std::optional<Color> white = 0xFFFFFF, grey = 0x808080;
    ControlRow x{"Label1", 0, ControlKind::Label, "X:", {}, {}};
    x.container = "Frame1";
    ControlRow y = x;
    y.index = 1;
    y.text = "Y:";
    ControlRow mouseX{"MouseX", -1, ControlKind::TextBox, "", white, grey};
    mouseX.container = "Frame1";
    ControlRow mouseY = mouseX;
    mouseY.name = "MouseY";
    const FormDesign& d = frmMacro::Design();
    test::expectToolWindow(d, {"Macro Usuarios / GM", 3300, 1815, std::nullopt},
                           {{"Command2", -1, button, "Usuarios", {}, {}},
                            {"Command1", -1, button, "Game Master", {}, {}},
                            {"Label3", -1, ControlKind::Label, "Estado:", {}, {}},
                            {"Status", -1, ControlKind::TextBox, "Usuarios", white, grey},
                            {"Command3", -1, button, "Teclas", {}, {}},
                            {"Line1", -1, line, "", {}, {}},
                            {"Line2", -1, line, "", {}, {}},
                            {"Line3", -1, line, "", {}, {}},
                            {"Line4", -1, line, "", {}, {}},
                            {"Frame1", -1, ControlKind::Frame, "Mouse", {}, {}},
                            x, mouseX, y, mouseY},
                           {{"Timer1", 1, true}, {"Timer2", 1000, true}, {"Timer3", 5, true}});
    // The frame cannot take the focus: the cursor display first.
    EXPECT_EQ(test::tabOrder(d),
              (std::vector<std::string>{"MouseX", "MouseY", "Command3", "Command1", "Command2", "Status"}));
}

// The lines draw a bracket from the right ends of the two profile buttons,
// joined by an upright stroke, to the left edge of the Status box.
TEST(MacroDesign, TheBracketJoinsTheProfileButtonsToStatus) {
    const FormDesign& d = frmMacro::Design();
    struct End {
        int x, y;
    };
    auto from = [&](const char* line) {
        const ControlDesign& c = control(d, line);
        return End{c.left, c.top};
    };
    auto to = [&](const char* line) {
        const ControlDesign& c = control(d, line);
        return End{c.width, c.height};
    };
    // A stroke starts under a button's right half, at a height inside it,
    // the button hiding its start; it ends on the box's left edge.
    auto rightEndOf = [&](End e, const char* name) {
        const ControlDesign& c = control(d, name);
        return e.x > c.left + c.width / 2 && e.x <= c.left + c.width && e.y > c.top && e.y < c.top + c.height;
    };
    auto leftEdgeOf = [&](End e, const char* name) {
        const ControlDesign& c = control(d, name);
        return e.x == c.left && e.y > c.top && e.y < c.top + c.height;
    };
    auto same = [](End a, End b) { return a.x == b.x && a.y == b.y; };
    EXPECT_TRUE(rightEndOf(from("Line1"), "Command2"));
    EXPECT_TRUE(rightEndOf(from("Line2"), "Command1"));
    EXPECT_TRUE(same(to("Line1"), from("Line3")));
    EXPECT_TRUE(same(to("Line2"), to("Line3")));
    EXPECT_EQ(from("Line4").x, from("Line3").x);
    EXPECT_TRUE(from("Line4").y > from("Line3").y && from("Line4").y < to("Line3").y);
    EXPECT_TRUE(leftEdgeOf(to("Line4"), "Status"));
}

// The end-to-end scripts click the macro window at these points (pixels at
// 96 dpi, scaled with the dpi): each lands on the button it means.
TEST(MacroDesign, TheScriptsClicksLandOnTheirButtons) {
    const FormDesign& d = frmMacro::Design();
    EXPECT_EQ(test::controlAt(d, 48, 16), "Command2");  // "Usuarios"
    EXPECT_EQ(test::controlAt(d, 48, 48), "Command1");  // "Game Master"
    EXPECT_EQ(test::controlAt(d, 168, 56), "Command3");  // "Teclas"
}

// The legends: one label of the Label1 array a row, the keys in index
// order from the top, rows evenly spaced (the Game Master one has no element
// 8, and leaves no gap for it).
void expectLegend(const FormDesign& d, const std::vector<std::pair<int, const char*>>& rows) {
    ASSERT_EQ(d.controls.size(), rows.size());
    EXPECT_EQ(d.border, BorderKind::FixedSingle);
    EXPECT_TRUE(d.showInTaskbar);
    EXPECT_FALSE(d.hasIcon);
    EXPECT_FALSE(d.backColor.has_value());
    std::optional<int> lastTop, pitch;
    for (const auto& [index, caption] : rows) {
        SCOPED_TRACE(caption);
        const ControlDesign& c = control(d, "Label1", index);
        EXPECT_EQ(c.kind, ControlKind::Label);
        EXPECT_EQ(c.text, caption);
        EXPECT_EQ(c.alignment, Alignment::Left);
        EXPECT_TRUE(c.fontName.empty());
        EXPECT_FALSE(c.backColor || c.foreColor);
        if (lastTop) {
            if (!pitch) pitch = c.top - *lastTop;
            EXPECT_GT(c.top, *lastTop);
            EXPECT_EQ(c.top - *lastTop, *pitch);
        }
        lastTop = c.top;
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
    expectLegend(d, {{0, "F1: /Boveda"},
                     {1, "F2: /Online"},
                     {2, "F3: /Resucitar /Curar"},
                     {3, "F4: /Online Gm"},
                     {4, "F5: Nada"},
                     {5, "F6: Ocultarse"},
                     {6, "F7: /Meditar"},
                     {7, "F8: /Comerciar"},
                     {8, "F9: Pegar"},
                     {9, "F12: /Salir"}});
}

TEST(LegendDesign, GameMasterLegendHasNoElement8) {
    const FormDesign& d = frmMacroGM::Design();
    EXPECT_EQ(d.caption, "GM");
    EXPECT_EQ(d.clientWidth, 2025);
    EXPECT_EQ(d.clientHeight, 3705);
    EXPECT_EQ(d.startPosition, StartPosition::WindowsDefault);
    EXPECT_EQ(d.slotOf("Label1", 8), -1);
    expectLegend(d, {{0, "F1: /Show SOS"},
                     {1, "F2: /Online"},
                     {2, "F3: Ullatorpe"},
                     {3, "F4: /Teleploc"},
                     {4, "F5: Nada"},
                     {5, "F6: /Mata"},
                     {6, "F7: /Meditar"},
                     {7, "F8: /Comerciar"},
                     {9, "F12: /Salir"}});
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

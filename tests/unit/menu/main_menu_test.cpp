#include <gtest/gtest.h>

#include <optional>

#include "design_table.h"
#include "harness.h"
#include "forms/macro/frmMacro.h"
#include "forms/notepad/frmQuests.h"
#include "forms/pcinfo/frmInfo.h"
#include "forms/reference/frmComandos.h"
#include "forms/reference/frmCreditos.h"
#include "forms/reference/frmMapa.h"
#include "forms/reference/frmNPC.h"
#include "forms/reference/frmNPC_hostiles.h"
#include "forms/reference/frmObjetos.h"
#include "forms/reference/frmReglamento.h"
#include "forms/menu/frmMain.h"
#include "forms/stopwatch/frmContador.h"

using namespace gt;

namespace {

// The notification icon is registered while the main window loads, before
// it becomes visible.
TEST(MainMenuIcon, IsAddedBeforeTheWindowBecomesVisible) {
    struct Order : FormObserver {
        test::Harness* h = nullptr;
        std::optional<std::size_t> iconsWhenShown;
        void formShown(Form& f) override {
            if (f.name() == "frmMain" && !iconsWhenShown) iconsWhenShown = h->fakes.notifyIcon.calls.size();
        }
    };
    test::Harness h;
    Order order;
    order.h = &h;
    h.app.setObserver(&order);
    h.startToMainMenu();
    h.app.setObserver(nullptr);
    ASSERT_TRUE(h.form<frmMain>().visible());
    EXPECT_EQ(order.iconsWhenShown, 1u);
    ASSERT_FALSE(h.fakes.notifyIcon.calls.empty());
    EXPECT_EQ(h.fakes.notifyIcon.calls[0].first, NotifyMessage::Add);
}

struct MainMenuTest : ::testing::Test {
    test::Harness h;
    void SetUp() override { h.startToMainMenu(); }
    frmMain& main() { return h.form<frmMain>(); }
    std::string help() { return main().ctrl("txtInformacion").text(); }
};

TEST_F(MainMenuTest, DesignOfTheWindow) {
    const FormDesign& d = frmMain::Design();
    EXPECT_EQ(d.caption, " > Gm Tolvane < ~ www.gmtolvane.example ~ By Marnoc V 2.0");
    EXPECT_EQ(d.border, BorderKind::FixedToolWindow);
    EXPECT_EQ(d.clientWidth, 4305);
    EXPECT_EQ(d.clientHeight, 2010);
    EXPECT_EQ(d.backColor, Color{0});
    EXPECT_FALSE(d.showInTaskbar);
    EXPECT_EQ(d.startPosition, StartPosition::Manual);
    EXPECT_EQ(d.left, 0);
    EXPECT_EQ(d.top, 0);
    const ControlDesign& t = d.controls[static_cast<std::size_t>(d.slotOf("txtInformacion"))];
    EXPECT_TRUE(t.multiLine && t.readOnly && !t.hScroll && !t.vScroll);
    EXPECT_EQ(t.backColor, Color{0x404040});
    EXPECT_EQ(t.foreColor, Color{0xFFFFFF});
    // The help box (tab index 0) has the focus, and starts empty.
    EXPECT_EQ(main().focusSlot(), d.slotOf("txtInformacion"));
    EXPECT_EQ(help(), "");
}

struct ButtonCase {
    const char* name;
    const char* caption;
    const char* help;
};

const ButtonCase kButtons[] = {
    {"cmdComandos", "Comandos Game Master", "Comandos de Game Master"},
    {"cmdMapa", "Mapa", "Mapa del Mundo, y un buscador."},
    {"cmdNpc", "Listado de NPC Comunes", "Npc Comunes, porejemplo el monje, el comerciante,etc"},
    {"cmdReglamento", "Reglamento", "Reglamento Actualizado"},
    {"cmdNpsHost", "Listado de NPC Hostiles", "Npc-Hostiles, que se pueden atacar..."},
    {"cmdSystray", "Systray", "Agrega el programa a la barra de Tareas"},
    {"cmdObj", "Lista de Objetos", "Listado de objetos con el numero de c/u y su Nombre"},
    {"cmdCreditos", "Creditos", "Conectate con Nosotros"},
    {"cmdContador", "Contador para Torneos", "Sirve para contar en los torneo"},
    {"cmdQuests", "Quests y Torneos", "Anota los participantes en Torneos y Quests"},
    {"cmdMacro", "Macro User / GM", "Macro que sirve para GMs y Users"},
    {"cmdDatIp", "Informacion de la PC", "Aqui podras ver la informacion de tu PC"},
};

TEST_F(MainMenuTest, ButtonsAndTheirHelpTexts) {
    const FormDesign& d = frmMain::Design();
    for (const ButtonCase& b : kButtons) {
        SCOPED_TRACE(b.name);
        const int slot = d.slotOf(b.name);
        ASSERT_GE(slot, 0);
        const ControlDesign& c = d.controls[static_cast<std::size_t>(slot)];
        EXPECT_EQ(c.kind, ControlKind::Button);
        EXPECT_EQ(c.text, b.caption);
        h.mouseMove<frmMain>(b.name);
        EXPECT_EQ(help(), b.help);
        // The same help for a screen reader, as the button's description.
        EXPECT_EQ(main().description(slot), b.help);
        h.mouseMove<frmMain>(nullptr, 30, 30);  // the free area
        EXPECT_EQ(help(), "By Marnoc");
    }
    // Pointer over the help box itself: nothing.
    h.mouseMove<frmMain>("txtInformacion");
    EXPECT_EQ(help(), "By Marnoc");
    EXPECT_EQ(main().description(d.slotOf("txtInformacion")), "");
}

// Tab goes from the help box along the rows of buttons, left then right.
TEST(MainMenuDesign, TabWalksTheButtonsRowByRow) {
    std::vector<std::string> order{"txtInformacion"};
    for (const ButtonCase& b : kButtons) order.push_back(b.name);
    EXPECT_EQ(test::tabOrder(frmMain::Design()), order);
}

// The end-to-end scripts click the main menu and move the pointer over it
// at these points (pixels at 96 dpi, scaled with the dpi): each lands on the
// one control it means, clear of the seam it shares with its neighbours,
// and their screenshot check of the help box reads inside it.
TEST(MainMenuDesign, WhereTheScriptsPointIsWhatTheyMean) {
    const struct {
        int x, y;
        const char* button;
    } clicks[] = {
        {76, 16, "cmdComandos"}, {212, 16, "cmdMapa"},     {76, 32, "cmdNpc"},      {212, 32, "cmdReglamento"},
        {76, 48, "cmdNpsHost"},  {212, 48, "cmdSystray"},  {76, 64, "cmdObj"},      {212, 64, "cmdCreditos"},
        {76, 80, "cmdContador"}, {212, 80, "cmdQuests"},   {220, 80, "cmdQuests"},  {76, 96, "cmdMacro"},
        {212, 96, "cmdDatIp"},   {214, 17, "cmdMapa"},     {100, 125, "txtInformacion"},
        {284, 60, ""},  // the free area
    };
    const FormDesign& d = frmMain::Design();
    for (const auto& c : clicks) EXPECT_EQ(test::controlAt(d, c.x, c.y), c.button) << c.x << ", " << c.y;
    EXPECT_EQ(test::controlHolding(d, 9, 113, 271, 17), "txtInformacion");   // Linux
    EXPECT_EQ(test::controlHolding(d, 10, 114, 269, 15), "txtInformacion");  // Windows
}

template <class T>
void expectOpens(MainMenuTest& t, const char* button) {
    SCOPED_TRACE(button);
    t.h.click<frmMain>(button);
    T& f = t.h.form<T>();
    EXPECT_TRUE(f.visible());
    EXPECT_TRUE(t.main().visible());
    t.h.click<frmMain>(button);  // already open: same window, no reload
    EXPECT_EQ(&f, &t.h.form<T>());
    EXPECT_TRUE(f.visible());
}

TEST_F(MainMenuTest, ButtonsOpenTheirWindowsOnce) {
    struct Loads : FormObserver {
        std::map<std::string, int> n;
        void formLoaded(Form& f) override { ++n[f.name()]; }
    } loads;
    h.app.setObserver(&loads);
    expectOpens<frmComandos>(*this, "cmdComandos");
    expectOpens<frmMapa>(*this, "cmdMapa");
    expectOpens<frmNPC>(*this, "cmdNpc");
    expectOpens<frmReglamento>(*this, "cmdReglamento");
    expectOpens<frmNPC_hostiles>(*this, "cmdNpsHost");
    expectOpens<frmObjetos>(*this, "cmdObj");
    expectOpens<frmCreditos>(*this, "cmdCreditos");
    expectOpens<frmQuests>(*this, "cmdQuests");
    expectOpens<frmInfo>(*this, "cmdDatIp");
    for (const auto& [name, count] : loads.n) EXPECT_EQ(count, 1) << name;
    h.app.setObserver(nullptr);
}

TEST_F(MainMenuTest, MacroHidesTheMainWindowKeepingItsHelpText) {
    h.mouseMove<frmMain>("cmdMacro");
    h.click<frmMain>("cmdMacro");
    EXPECT_TRUE(h.form<frmMacro>().visible());
    EXPECT_TRUE(main().loaded());
    EXPECT_FALSE(main().visible());
    h.click<frmMain>("cmdMacro");  // hidden windows get no clicks, but the handler is idempotent
    h.app.closeRequested(h.form<frmMacro>());
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(help(), "Macro que sirve para GMs y Users");
    EXPECT_EQ(h.fakes.notifyIcon.calls.size(), 1u);  // no second registration
}

TEST_F(MainMenuTest, StopwatchUnloadsTheMainWindowAndItComesBackFresh) {
    h.mouseMove<frmMain>("cmdContador");
    const auto firstHwnd = main().hWnd();
    h.click<frmMain>("cmdContador");
    EXPECT_FALSE(main().loaded());
    EXPECT_TRUE(h.form<frmContador>().visible());
    EXPECT_FALSE(h.app.ended());
    h.app.closeRequested(h.form<frmContador>());
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(help(), "");
    // Added, removed with the unloaded window, added again for the new one.
    const auto& calls = h.fakes.notifyIcon.calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, NotifyMessage::Add);
    EXPECT_EQ(calls[1].first, NotifyMessage::Delete);
    EXPECT_EQ(calls[1].second.hWnd, firstHwnd);
    EXPECT_EQ(calls[2].first, NotifyMessage::Add);
    EXPECT_EQ(calls[2].second.hWnd, main().hWnd());
    EXPECT_NE(main().hWnd(), firstHwnd);
}

TEST_F(MainMenuTest, SystrayHidesAndTheIconBringsItBack) {
    h.mouseMove<frmMain>("cmdMapa");
    h.click<frmMain>("cmdSystray");
    EXPECT_TRUE(main().loaded());
    EXPECT_FALSE(main().visible());
    EXPECT_EQ(help(), "Mapa del Mundo, y un buscador.");
    deliverNotifyIconEvent(h.app, 0x201);  // a single click: stays hidden
    EXPECT_FALSE(main().visible());
    EXPECT_EQ(help(), "By Marnoc");
    deliverNotifyIconEvent(h.app, 0x203);
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(help(), "By Marnoc");
}

TEST_F(MainMenuTest, ProgramEndsWhenTheLastWindowIsUnloaded) {
    h.click<frmMain>("cmdQuests");
    h.app.closeRequested(main());
    EXPECT_FALSE(h.app.ended());
    h.app.closeRequested(h.form<frmQuests>());
    EXPECT_TRUE(h.app.ended());
    // The icon went with the main window.
    EXPECT_EQ(h.fakes.notifyIcon.calls.back().first, NotifyMessage::Delete);
}

// A second start of the program hands over to the first, which shows its main
// window whatever became of it: hidden, unloaded, or still in the splash.
TEST(MainMenuAnotherStart, ShowsTheMainWindowFromEveryState) {
    test::Harness h;
    frmMain::showForAnotherStart(h.app);  // not started: nothing
    EXPECT_FALSE(h.form<frmMain>().loaded());
    h.app.start<frmCargar>();
    frmMain::showForAnotherStart(h.app);  // the splash runs and shows it itself
    EXPECT_FALSE(h.form<frmMain>().loaded());
    h.runForMs(20);
    frmMain& main = h.form<frmMain>();
    ASSERT_TRUE(main.visible());

    h.mouseMove<frmMain>("cmdMapa");
    h.click<frmMain>("cmdSystray");
    frmMain::showForAnotherStart(h.app);
    EXPECT_TRUE(main.visible());
    EXPECT_EQ(main.ctrl("txtInformacion").text(), "Mapa del Mundo, y un buscador.");

    h.click<frmMain>("cmdMacro");
    frmMain::showForAnotherStart(h.app);
    EXPECT_TRUE(main.visible());
    EXPECT_TRUE(h.form<frmMacro>().visible());

    h.app.closeRequested(h.form<frmMacro>());
    h.click<frmMain>("cmdContador");
    ASSERT_FALSE(main.loaded());
    frmMain::showForAnotherStart(h.app);
    EXPECT_TRUE(main.visible());
    EXPECT_TRUE(main.iconShown());
    EXPECT_TRUE(h.form<frmContador>().visible());
    EXPECT_FALSE(h.app.ended());
}

TEST(MainMenuNoTray, SystrayKeepsTheWindowWhenThePlatformRefusedTheIcon) {
    test::Harness h;
    h.fakes.notifyIcon.accept = false;
    h.startToMainMenu();
    frmMain& main = h.form<frmMain>();
    EXPECT_FALSE(main.iconShown());
    h.click<frmMain>("cmdSystray");
    EXPECT_TRUE(main.visible());
    EXPECT_EQ(main.ctrl("txtInformacion").text(), frmMain::kNoTrayText);
    // Nothing to remove at unload either.
    h.app.closeRequested(main);
    EXPECT_EQ(h.fakes.notifyIcon.calls.size(), 1u);
    EXPECT_TRUE(h.app.ended());
}

}  // namespace

// Whether the icon is a way back now, as the notification area comes and
// goes: "Systray" hides the main window only while an area shows the icon,
// and a window hidden to an icon whose area went away comes back.
TEST(MainMenuTrayComesAndGoes, TableOfAreaChanges) {
    struct Step {
        enum What { AreaGoes, AreaComes, Systray, Macro, MacroClosed, Restore } what;
        bool visibleAfter;
    };
    struct Case {
        const char* what;
        bool accepted;      // the platform took the icon at load
        bool areaAtLoad;    // an area was there at load
        std::vector<Step> steps;
    };
    using S = Step;
    const std::vector<Case> cases = {
        {"no area at the start, one comes: Systray hides", true, false,
         {{S::Systray, true}, {S::AreaComes, true}, {S::Systray, false}, {S::Restore, true}}},
        {"the area goes while hidden to the icon: the window comes back", true, true,
         {{S::Systray, false}, {S::AreaGoes, true}, {S::Systray, true}, {S::AreaComes, true}, {S::Systray, false}}},
        {"the area goes and comes back while hidden: shown at the going", true, true,
         {{S::Systray, false}, {S::AreaGoes, true}, {S::AreaComes, true}}},
        {"hidden by the macro window: the area going leaves it hidden, its close brings it back", true, true,
         {{S::Macro, false}, {S::AreaGoes, false}, {S::MacroClosed, true}}},
        {"hidden to the icon, restored, then hidden by the macro window: the area going leaves it", true, true,
         {{S::Systray, false}, {S::Restore, true}, {S::Macro, false}, {S::AreaGoes, false}}},
        {"refused at load: an area coming later is no way back for this load", false, false,
         {{S::AreaComes, true}, {S::Systray, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        h.fakes.notifyIcon.accept = c.accepted;
        h.fakes.notifyIcon.present = c.areaAtLoad;
        h.startToMainMenu();
        frmMain& main = h.form<frmMain>();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            switch (c.steps[i].what) {
                case S::AreaGoes: h.fakes.notifyIcon.present = false; notificationAreaChanged(h.app); break;
                case S::AreaComes: h.fakes.notifyIcon.present = true; notificationAreaChanged(h.app); break;
                case S::Systray: h.click<frmMain>("cmdSystray"); break;
                case S::Macro: h.click<frmMain>("cmdMacro"); break;
                case S::MacroClosed: h.app.closeRequested(h.form<frmMacro>()); break;
                case S::Restore: deliverNotifyIconEvent(h.app, icon_event::kLButtonDblClk); break;
            }
            EXPECT_EQ(main.visible(), c.steps[i].visibleAfter);
        }
    }
}

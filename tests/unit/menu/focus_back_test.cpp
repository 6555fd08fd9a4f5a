// Where the keyboard goes when one of the program's windows goes away, or a
// message box ends: the window that opened it, else the main menu, else the
// window shown last; never left to the desktop while one of ours is there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "forms/macro/frmMacro.h"
#include "forms/macro/frmMacroUsuario.h"
#include "forms/menu/frmMain.h"
#include "forms/notepad/frmQuests.h"
#include "forms/reference/frmComandos.h"
#include "forms/reference/frmMapa.h"
#include "forms/stopwatch/frmContador.h"

using namespace gt;

namespace {

struct FocusLog : FormObserver {
    std::vector<std::string> returned;  // each focusReturned, by window name
    void focusReturned(Form& f) override { returned.push_back(f.name()); }
};

struct Case {
    const char* what;
    std::function<void(test::Harness&)> steps;  // from the main menu, once the log is on
    std::vector<std::string> returned;          // what the renderer is told, in order
};

TEST(FocusBack, TableOfClosesAndHides) {
    const std::vector<Case> cases = {
        {"a reference window closed: back to the main menu that opened it",
         [](test::Harness& h) {
             h.click<frmMain>("cmdComandos");
             h.app.closeRequested(h.form<frmComandos>());
         },
         {"frmMain"}},
        {"the map closed after the notepad was opened: back to the main menu, not the notepad",
         [](test::Harness& h) {
             h.click<frmMain>("cmdMapa");
             h.click<frmMain>("cmdQuests");
             h.app.closeRequested(h.form<frmMapa>());
         },
         {"frmMain"}},
        {"the legend closed: back to the macro window that opened it, the main menu being hidden",
         [](test::Harness& h) {
             h.click<frmMain>("cmdMacro");
             h.click<frmMacro>("Command3");
             h.app.closeRequested(h.form<frmMacroUsuario>());
         },
         {"frmMacro"}},
        {"the legend closed after the macro window: the window shown last (the main menu, come back)",
         [](test::Harness& h) {
             h.click<frmMain>("cmdMacro");
             h.click<frmMacro>("Command3");
             h.app.closeRequested(h.form<frmMacro>());  // shows the main menu: it takes the focus itself
             h.app.closeRequested(h.form<frmMacroUsuario>());
         },
         {"frmMain"}},
        {"the stopwatch closed: the main menu is shown again and takes the focus itself",
         [](test::Harness& h) {
             h.click<frmMain>("cmdContador");
             h.app.closeRequested(h.form<frmContador>());
         },
         {}},
        {"Systray hides the main menu: the window shown last of those left",
         [](test::Harness& h) {
             h.click<frmMain>("cmdComandos");
             h.click<frmMain>("cmdMapa");
             h.click<frmMain>("cmdSystray");
         },
         {"frmMapa"}},
        {"Systray with nothing else open: nobody to give it to",
         [](test::Harness& h) { h.click<frmMain>("cmdSystray"); },
         {}},
        {"the main menu closed with its windows open: the window shown last",
         [](test::Harness& h) {
             h.click<frmMain>("cmdQuests");
             h.click<frmMain>("cmdComandos");
             h.app.closeRequested(h.form<frmMain>());
         },
         {"frmComandos"}},
        {"a window brought forward again keeps the window that opened it",
         [](test::Harness& h) {
             h.click<frmMain>("cmdMacro");
             h.click<frmMacro>("Command3");
             h.app.show(h.form<frmMain>());  // the icon, say
             h.click<frmMacro>("Command3");  // only brings the legend forward
             h.app.closeRequested(h.form<frmMacroUsuario>());
         },
         {"frmMacro"}},
        {"the last window closed: the program ends, nothing to return to",
         [](test::Harness& h) { h.app.closeRequested(h.form<frmMain>()); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        h.fakes.notifyIcon.accept = true;
        h.startToMainMenu();
        FocusLog log;
        h.app.setObserver(&log);
        c.steps(h);
        h.app.setObserver(nullptr);
        EXPECT_EQ(log.returned, c.returned);
    }
}

// A message box gives the keyboard back to the window whose event opened it.
TEST(FocusBack, AfterAMessageTheWindowThatAsked) {
    test::Harness h;
    h.startToMainMenu();
    h.click<frmMain>("cmdComandos");
    h.click<frmMain>("cmdContador");  // the main menu goes; the stopwatch comes
    Form* during = nullptr;
    h.fakes.messageBox.onShow = [&] { during = h.app.focusAfterMessage(); };
    h.click<frmContador>("Command2");  // Stop: the report
    ASSERT_EQ(h.fakes.messageBox.shown.size(), 1u);
    EXPECT_EQ(during, &h.form<frmContador>());
    // Outside any window's event: as after a close.
    EXPECT_EQ(h.app.focusAfterMessage(), &h.form<frmContador>());
    h.app.closeRequested(h.form<frmContador>());
    EXPECT_EQ(h.app.focusAfterMessage(), &h.form<frmMain>());
}

}  // namespace

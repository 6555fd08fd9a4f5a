// The five text reference windows: their design, opening from the main
// menu, and what is left of an edit after the objects window closes.
#include <gtest/gtest.h>

#include <string>

#include "assets/assets.h"
#include "design_table.h"
#include "harness.h"
#include "forms/reference/frmComandos.h"
#include "forms/reference/frmNPC.h"
#include "forms/reference/frmNPC_hostiles.h"
#include "forms/reference/frmObjetos.h"
#include "forms/reference/frmReglamento.h"
#include "base/cp1252.h"
#include "forms/menu/frmMain.h"

using namespace gt;

namespace {

struct WindowCase {
    const FormDesign& (*design)();
    const char* button;  // on the main menu
    const char* name;
    const char* caption;
    int clientWidth, clientHeight;
    const char* asset;
    bool editable;
};

const WindowCase kWindows[] = {
    {&frmComandos::Design, "cmdComandos", "frmComandos", "Comandos Gm", 5550, 4440, "text/comandos.txt", false},
    {&frmReglamento::Design, "cmdReglamento", "frmReglamento", "Reglamento", 5550, 6375, "text/reglamento.txt", false},
    {&frmNPC::Design, "cmdNpc", "frmNPC", "NPC Comunes", 2715, 1935, "text/npc.txt", false},
    {&frmNPC_hostiles::Design, "cmdNpsHost", "frmNPC_hostiles", "Listado de NPC - HOSTILES", 2745, 1920,
     "text/npc_hostiles.txt", false},
    {&frmObjetos::Design, "cmdObj", "frmObjetos", "Lista de Objetos (Util para editar Charfiles)", 4680, 6555,
     "text/objetos.txt", true},
};

TEST(TextWindows, DesignOfEachWindow) {
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(w.name);
        const FormDesign& d = w.design();
        EXPECT_EQ(d.name, w.name);
        EXPECT_EQ(d.caption, w.caption);
        EXPECT_EQ(d.border, BorderKind::FixedToolWindow);
        EXPECT_EQ(d.clientWidth, w.clientWidth);
        EXPECT_EQ(d.clientHeight, w.clientHeight);
        EXPECT_EQ(d.backColor, Color{0x00000000});
        EXPECT_FALSE(d.hasIcon);
        EXPECT_FALSE(d.showInTaskbar);
        EXPECT_EQ(d.startPosition, StartPosition::WindowsDefault);
        EXPECT_TRUE(d.picture.empty());

        ASSERT_EQ(d.controls.size(), 1u);
        const ControlDesign& t = d.controls[0];
        EXPECT_EQ(t.kind, ControlKind::TextBox);
        EXPECT_EQ(t.name, "Text1");
        EXPECT_EQ(t.index, -1);
        EXPECT_TRUE(t.multiLine);
        EXPECT_TRUE(t.vScroll);
        EXPECT_FALSE(t.hScroll) << "long lines wrap instead";
        EXPECT_EQ(t.readOnly, !w.editable);
        EXPECT_FALSE(t.backColor.has_value()) << "system window colours";
        EXPECT_FALSE(t.foreColor.has_value());
        EXPECT_TRUE(t.fontName.empty());
        EXPECT_EQ(t.tabIndex, 0);
        EXPECT_TRUE(t.container.empty());
        EXPECT_EQ(t.text, cp1252::toUtf8(assets::text(w.asset)));
        // The Windows end-to-end test reads a read-only box's background in
        // this rectangle of its window (pixels at 96 dpi).
        if (!w.editable) {
            EXPECT_EQ(test::controlHolding(d, 12, 12, w.clientWidth / 15 - 48, w.clientHeight / 15 - 24), "Text1");
        }
    }
}

struct TextWindowsTest : ::testing::Test {
    test::Harness h;
    void SetUp() override { h.startToMainMenu(); }

    Form* findForm(const char* name) {
        for (Form* f : h.app.forms())
            if (f->name() == name) return f;
        return nullptr;
    }
    int count(const char* name) {
        int n = 0;
        for (Form* f : h.app.forms()) n += f->name() == name;
        return n;
    }
};

TEST_F(TextWindowsTest, MainMenuButtonOpensTheWindowWithItsTextAndFocus) {
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(w.name);
        h.click<frmMain>(w.button);
        Form* f = findForm(w.name);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->loaded());
        EXPECT_TRUE(f->visible());
        EXPECT_EQ(f->ctrl("Text1").text(), cp1252::toUtf8(assets::text(w.asset)));
        EXPECT_EQ(f->focusSlot(), f->design().slotOf("Text1"));

        // A second press while it is open makes no second copy and leaves
        // the window as it is.
        h.click<frmMain>(w.button);
        EXPECT_EQ(count(w.name), 1);
        EXPECT_EQ(findForm(w.name), f);
        EXPECT_TRUE(f->visible());
    }
    EXPECT_TRUE(h.form<frmMain>().visible());
}

TEST_F(TextWindowsTest, ClosingAndReopeningShowsTheTextAgain) {
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(w.name);
        h.click<frmMain>(w.button);
        Form* f = findForm(w.name);
        ASSERT_NE(f, nullptr);
        h.app.closeRequested(*f);
        EXPECT_FALSE(f->loaded());
        h.click<frmMain>(w.button);
        EXPECT_EQ(findForm(w.name), f);
        ASSERT_TRUE(f->loaded());
        EXPECT_EQ(f->ctrl("Text1").text(), w.design().controls[0].text);
    }
}

TEST_F(TextWindowsTest, ObjectsEditIsGoneAfterTheWindowCloses) {
    h.click<frmMain>("cmdObj");
    frmObjetos& f = h.form<frmObjetos>();
    const int slot = f.design().slotOf("Text1");
    const std::string shipped = f.ctrl("Text1").text();

    // The user deletes the first section and types a note at the top.
    std::string edited = "Mis notas\r\n" + shipped.substr(shipped.find("[OBJ2]"));
    h.app.textEdited(f, slot, edited);
    EXPECT_EQ(f.ctrl("Text1").text(), edited);

    // Closing unloads the window; the edit goes with its controls.
    h.app.closeRequested(f);
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(h.app.ended()) << "the main menu is still open";

    h.click<frmMain>("cmdObj");
    ASSERT_TRUE(f.loaded());
    const std::string& again = f.ctrl("Text1").text();
    EXPECT_EQ(again, shipped);
    EXPECT_EQ(again.substr(0, again.find("\r\n")), "[OBJ1]");
    // The design itself was never touched.
    EXPECT_EQ(frmObjetos::Design().controls[0].text, shipped);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "notepad/frmQuests.h"
#include "shell/frmMain.h"

using namespace gt;

namespace {

// The notepad opened from the main menu, with quests.dat in a fake folder.
struct Notepad : ::testing::Test {
    test::Harness h;
    const std::string file = "/juego/quests.dat";
    void SetUp() override {
        h.fakes.appFolder.folder = "/juego";
        h.startToMainMenu();
        h.click<frmMain>("cmdQuests");
    }
    frmQuests& w() { return h.form<frmQuests>(); }
    std::string text() { return h.text<frmQuests>("txtContenido"); }
    void type(const std::string& t) { h.app.textEdited(w(), slot("txtContenido"), t); }
    int slot(const char* name, int index = -1) { return frmQuests::Design().slotOf(name, index); }
    void abrir() { h.click<frmQuests>("cmdAbrir"); }
    void guardar() { h.click<frmQuests>("cmdGuardar", 0); }
    void limpiar() { h.click<frmQuests>("cmdLimpiar", 1); }
    std::map<std::string, std::string>& files() { return h.fakes.files.files; }
    const std::vector<fake::ShownMessage>& messages() { return h.fakes.messageBox.shown; }
};

TEST_F(Notepad, OpensEmptyBesideTheMainMenuWithoutReadingTheFile) {
    files()[file] = "uno\r\n";
    EXPECT_TRUE(w().visible());
    EXPECT_TRUE(h.form<frmMain>().visible());
    EXPECT_EQ(text(), "");
    EXPECT_EQ(h.fakes.files.reads, 0);
    EXPECT_EQ(w().focusSlot(), slot("txtContenido"));
}

TEST_F(Notepad, GuardarWritesTheTextAndOneCrLf) {
    guardar();
    EXPECT_EQ(files()[file], "\r\n");
    type("abc");
    guardar();
    EXPECT_EQ(files()[file], "abc\r\n");
    EXPECT_TRUE(messages().empty());
    abrir();
    EXPECT_EQ(text(), "abc\r\n");
    guardar();
    EXPECT_EQ(files()[file], "abc\r\n\r\n");
}

TEST_F(Notepad, AbrirReplacesTheTextWithTheFileLines) {
    files()[file] = "uno\r\ndos";
    type("lo de antes");
    abrir();
    EXPECT_EQ(text(), "uno\r\ndos\r\n");
    files()[file] = "";
    abrir();
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(messages().empty());
}

TEST_F(Notepad, LimpiarEmptiesTheBoxAndLeavesTheFileAlone) {
    files()[file] = "uno\r\n";
    type("dos");
    limpiar();
    EXPECT_EQ(text(), "");
    EXPECT_EQ(files()[file], "uno\r\n");
    EXPECT_EQ(h.fakes.files.replaces, 0);
}

TEST_F(Notepad, FocusIsBackInTheTextBoxAfterEachButton) {
    files()[file] = "uno\r\n";
    const struct {
        const char* button;
        int index;
    } buttons[] = {{"cmdAbrir", -1}, {"cmdGuardar", 0}, {"cmdLimpiar", 1}};
    for (const auto& b : buttons) {
        h.app.focusMoved(w(), slot(b.button, b.index));
        h.app.click(w(), slot(b.button, b.index));
        EXPECT_EQ(w().focusSlot(), slot("txtContenido")) << b.button;
    }
    // Also after a failure and its message.
    files().clear();
    h.app.focusMoved(w(), slot("cmdAbrir"));
    abrir();
    EXPECT_EQ(w().focusSlot(), slot("txtContenido"));
}

TEST_F(Notepad, ClosingDiscardsTheTextReopeningShowsAnEmptyBox) {
    type("Marnoc\r\nAldana");
    h.app.closeRequested(w());
    EXPECT_FALSE(w().loaded());
    EXPECT_TRUE(h.form<frmMain>().visible());
    h.click<frmMain>("cmdQuests");
    EXPECT_EQ(text(), "");
}

TEST_F(Notepad, AMissingOrUnreadableFileKeepsTheTextAndSaysWhy) {
    type("Marnoc");
    abrir();
    EXPECT_EQ(text(), "Marnoc");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, "Gm_tolvane");
    EXPECT_EQ(messages()[0].style, vbOKOnly);
    EXPECT_NE(messages()[0].prompt.find("/juego/quests.dat"), std::string::npos);
    EXPECT_NE(messages()[0].prompt.find("el archivo no existe"), std::string::npos);

    files()[file] = "uno\r\n";
    h.fakes.files.readFault = {FileFault::AccessDenied, "Permission denied"};
    abrir();
    EXPECT_EQ(text(), "Marnoc");
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_NE(messages()[1].prompt.find("no hay permiso"), std::string::npos);
}

TEST_F(Notepad, AFailedSaveKeepsTheFileAndTheTextAndSaysWhy) {
    files()[file] = "viejo\r\n";
    type("nuevo");
    const struct {
        FileStatus fault;
        const char* says;
    } cases[] = {
        {{FileFault::NoSpace, ""}, "no queda espacio en el disco"},
        {{FileFault::ReadOnly, ""}, "solo lectura"},
        {{FileFault::InUse, ""}, "otro programa est\xC3\xA1 usando el archivo"},
        {{FileFault::Other, "Input/output error"}, "error del sistema (Input/output error)"},
    };
    for (const auto& c : cases) {
        h.fakes.messageBox.shown.clear();
        h.fakes.files.replaceFault = c.fault;
        guardar();
        EXPECT_EQ(files()[file], "viejo\r\n");
        EXPECT_EQ(text(), "nuevo");
        ASSERT_EQ(messages().size(), 1u) << c.says;
        EXPECT_NE(messages()[0].prompt.find(c.says), std::string::npos) << messages()[0].prompt;
        EXPECT_NE(messages()[0].prompt.find("qued\xC3\xB3 como estaba"), std::string::npos);
    }
}

TEST_F(Notepad, CharactersTheFileCannotHoldRefuseTheSaveAndAreNamed) {
    files()[file] = "viejo\r\n";
    type("Jugador \xD0\x96 \xE2\x80\x8B");  // Cyrillic Zhe and an invisible zero-width space
    guardar();
    EXPECT_EQ(files()[file], "viejo\r\n");
    EXPECT_EQ(h.fakes.files.replaces, 0);
    ASSERT_EQ(messages().size(), 1u);
    const std::string& m = messages()[0].prompt;
    EXPECT_NE(m.find("\xC2\xAB\xD0\x96\xC2\xBB (U+0416)"), std::string::npos) << m;
    EXPECT_NE(m.find("U+200B"), std::string::npos) << m;
    EXPECT_EQ(text(), "Jugador \xD0\x96 \xE2\x80\x8B");
}

TEST_F(Notepad, UsesTheUserDataFolderWhenTheProgramFolderIsNotWritable) {
    h.fakes.appFolder.dataFolder = "/home/gm/.local/share/gm-tolvane";
    files()[file] = "del programa\r\n";
    files()["/home/gm/.local/share/gm-tolvane/quests.dat"] = "del usuario\r\n";
    abrir();
    EXPECT_EQ(text(), "del usuario\r\n");
    type("nuevo");
    guardar();
    EXPECT_EQ(files()["/home/gm/.local/share/gm-tolvane/quests.dat"], "nuevo\r\n");
    EXPECT_EQ(files()[file], "del programa\r\n");
}

}  // namespace

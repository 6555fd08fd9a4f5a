#include <gtest/gtest.h>

#include <string>

#include "base/cp1252.h"
#include "harness.h"
#include "forms/menu/frmMain.h"
#include "forms/notepad/frmQuests.h"
#include "runtime/text_editor.h"

using namespace gt;

namespace {

// The notepad's buttons change the text as steps the user can undo.
struct NotepadUndo : ::testing::Test {
    test::Harness h;
    void SetUp() override {
        h.fakes.appFolder.folder = "/juego";
        h.startToMainMenu();
        h.click<frmMain>("cmdQuests");
    }
    frmQuests& w() { return h.form<frmQuests>(); }
    int box() { return frmQuests::Design().slotOf("txtContenido"); }
    std::string text() { return h.text<frmQuests>("txtContenido"); }
    void key(EditKey k, bool shift = false, bool ctrl = false) {
        struct : EditLayout {
            int width(std::u16string_view s) const override { return static_cast<int>(s.size()); }
            long long pageLines() const override { return 10; }
        } layout;
        h.app.editText(w(), box(), [&](TextEditor& e) { e.key({k, shift, ctrl}, layout); });
    }
};

TEST_F(NotepadUndo, ANewBoxIsShownWholeByItsViewAndHasNothingToUndo) {
    const TextEditor& e = w().ctrl("txtContenido").editor();
    EXPECT_EQ(TextShown::Stale, e.shown());
    EXPECT_FALSE(e.canUndo());
}

TEST_F(NotepadUndo, ALoadInPartsAndLimpiarAreEachOneStep) {
    h.app.editText(w(), box(), [](TextEditor& e) { e.type(u"sin guardar"); });
    std::string file;
    while (file.size() < 3 * frmQuests::kLoadPart) file += "Aldana\r\n";
    h.fakes.files.files["/juego/quests.dat"] = file;
    h.click<frmQuests>("cmdAbrir");
    for (int i = 0; i < 1000 && w().loading(); ++i) h.runForMs(1);
    const std::string shown = file.substr(0, file.size() - 2);  // the file's final break is not shown
    ASSERT_EQ(text(), shown);
    h.click<frmQuests>("cmdLimpiar", 1);
    EXPECT_EQ(text(), "");
    key(EditKey::Z, false, true);
    EXPECT_EQ(text(), shown);
    key(EditKey::Z, false, true);
    EXPECT_EQ(text(), "sin guardar");
    key(EditKey::Y, false, true);
    key(EditKey::Z, true, true);
    EXPECT_EQ(text(), "");
}

// Keys and undo in the box reach the window as the part they changed, so a
// file that mixes CR LF and lone CR keeps the breaks of the lines no edit
// touched.
TEST_F(NotepadUndo, EditsInTheBoxKeepTheBreaksOfOtherLines) {
    const std::string mixed = "a\r\nb\rc\r\nd\re\r\n";
    h.fakes.files.files["/juego/quests.dat"] = mixed;
    h.click<frmQuests>("cmdAbrir");
    ASSERT_EQ(text(), "a\r\nb\r\nc\r\nd\r\ne");
    key(EditKey::Down);
    key(EditKey::Down);
    key(EditKey::End);  // the end of "c"
    h.app.editText(w(), box(), [](TextEditor& e) { e.type(u"\nx"); });
    EXPECT_EQ(text(), "a\r\nb\r\nc\r\nx\r\nd\r\ne");
    h.click<frmQuests>("cmdGuardar", 0);
    EXPECT_EQ(h.fakes.files.files["/juego/quests.dat"], "a\r\nb\rc\r\nx\r\nd\re\r\n");
    // Undone, the file is as it came.
    key(EditKey::Z, false, true);
    h.click<frmQuests>("cmdGuardar", 0);
    EXPECT_EQ(h.fakes.files.files["/juego/quests.dat"], mixed);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "base/cp1252.h"
#include "harness.h"
#include "windows/menu/frmMain.h"
#include "windows/notepad/frmQuests.h"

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
    ASSERT_EQ(text(), file);
    h.click<frmQuests>("cmdLimpiar", 1);
    EXPECT_EQ(text(), "");
    key(EditKey::Z, false, true);
    EXPECT_EQ(text(), file);
    key(EditKey::Z, false, true);
    EXPECT_EQ(text(), "sin guardar");
    key(EditKey::Y, false, true);
    key(EditKey::Z, true, true);
    EXPECT_EQ(text(), "");
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "design_table.h"
#include "harness.h"
#include "forms/notepad/frmQuests.h"
#include "base/cp1252.h"
#include "forms/menu/frmMain.h"

using namespace gt;
using namespace std::string_literals;

namespace {

TEST(NotepadDesign, WindowAndControlsAsDesigned) {
    using test::ControlRow;
    const auto button = ControlKind::Button;
    ControlRow text{"txtContenido", -1, ControlKind::TextBox, "", {}, {}};
    text.multiLine = text.hScroll = text.vScroll = true;
    const std::vector<ControlRow> rows = {
        {"lblParticipan", -1, ControlKind::Label, "Participantes:", 0xFFFFFF, {}, true},
        text,
        {"cmdAbrir", -1, button, "Abrir Personajes", {}, {}},
        {"cmdGuardar", 0, button, "Guardar", {}, {}},
        {"cmdLimpiar", 1, button, "Limpiar", {}, {}},
    };
    const FormDesign& d = frmQuests::Design();
    test::expectToolWindow(d, {"Quests / Torneos", 4080, 2415, 0x000000}, rows, {});
    EXPECT_EQ(test::tabOrder(d),
              (std::vector<std::string>{"txtContenido", "cmdAbrir", "cmdGuardar(0)", "cmdLimpiar(1)"}));
}

// The end-to-end scripts click the notepad at these points (pixels at 96
// dpi): each lands on the control it means.
TEST(NotepadDesign, WhereTheScriptsClickIsWhatTheyMean) {
    const FormDesign& d = frmQuests::Design();
    EXPECT_EQ(test::controlAt(d, 220, 56), "cmdAbrir");
    EXPECT_EQ(test::controlAt(d, 220, 88), "cmdGuardar(0)");
    EXPECT_EQ(test::controlAt(d, 220, 120), "cmdLimpiar(1)");
    EXPECT_EQ(test::controlAt(d, 220, 150), "");  // below the buttons: a press slides off Guardar to here
    EXPECT_EQ(test::controlAt(d, 20, 44), "txtContenido");
    EXPECT_EQ(test::controlAt(d, 20, 70), "txtContenido");
}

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

TEST_F(Notepad, GuardarWritesTheTextAndOneCrLfThatOpeningKeeps) {
    guardar();
    EXPECT_EQ(files()[file], "\r\n");
    type("abc");
    guardar();
    EXPECT_EQ(files()[file], "abc\r\n");
    EXPECT_TRUE(messages().empty());
    for (int i = 0; i < 3; ++i) {
        abrir();
        EXPECT_EQ(text(), "abc");
        guardar();
        EXPECT_EQ(files()[file], "abc\r\n");
    }
}

TEST_F(Notepad, AbrirReplacesTheTextWithTheFileLines) {
    files()[file] = "uno\r\ndos";
    type("lo de antes");
    abrir();
    EXPECT_EQ(text(), "uno\r\ndos");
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

TEST_F(Notepad, ClosingWithNamesNotSavedAsksAndCancelarKeepsTheWindow) {
    files()[file] = "viejo\r\n";
    type("Carla");
    h.fakes.messageBox.answers = {vbCancel, vbNo};
    h.app.closeRequested(w());
    EXPECT_TRUE(w().loaded());
    EXPECT_EQ(text(), "Carla");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].style, vbYesNoCancel | vbQuestion);
    EXPECT_EQ(messages()[0].title, "Gm_tolvane");
    EXPECT_NE(messages()[0].prompt.find("\"/juego/quests.dat\""), std::string::npos) << messages()[0].prompt;
    // "No" throws the names away, as asked; the file stays.
    h.app.closeRequested(w());
    EXPECT_FALSE(w().loaded());
    EXPECT_EQ(files()[file], "viejo\r\n");
    EXPECT_TRUE(h.form<frmMain>().visible());
    h.click<frmMain>("cmdQuests");
    EXPECT_EQ(text(), "");
}

TEST_F(Notepad, SiSavesBeforeClosingAndAFailedSaveKeepsTheWindow) {
    type("Carla");
    h.fakes.files.replaceFault = {FileFault::NoSpace, ""};
    h.fakes.messageBox.answer = vbYes;
    h.app.closeRequested(w());
    EXPECT_TRUE(w().loaded());
    EXPECT_EQ(text(), "Carla");
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_NE(messages()[1].prompt.find("no queda espacio"), std::string::npos);
    h.fakes.files.replaceFault = {};
    h.app.closeRequested(w());
    EXPECT_FALSE(w().loaded());
    EXPECT_EQ(files()[file], "Carla\r\n");
}

// Only changes since the window opened, or since the list was last opened
// or saved, are asked about.
TEST_F(Notepad, NothingIsAskedWhenNothingWouldBeLost) {
    files()[file] = "uno\r\n";
    const struct {
        const char* what;
        std::function<void(Notepad&)> steps;
        bool asks;
    } cases[] = {
        {"opened and closed", [](Notepad&) {}, false},
        {"typed, then saved", [](Notepad& n) { n.type("dos"); n.guardar(); }, false},
        {"typed, then opened", [](Notepad& n) { n.type("dos"); n.abrir(); }, false},
        {"opened, then typed", [](Notepad& n) { n.abrir(); n.type("dos"); }, true},
        {"opened, then cleared", [](Notepad& n) { n.abrir(); n.limpiar(); }, true},
        {"an empty box cleared", [](Notepad& n) { n.limpiar(); }, false},
        {"saved, then cleared", [](Notepad& n) { n.type("dos"); n.guardar(); n.limpiar(); }, true},
    };
    for (const auto& c : cases) {
        h.fakes.messageBox.shown.clear();
        h.fakes.messageBox.answer = vbNo;
        c.steps(*this);
        const std::size_t before = messages().size();
        h.app.closeRequested(w());
        EXPECT_EQ(messages().size() - before, c.asks ? 1u : 0u) << c.what;
        EXPECT_FALSE(w().loaded()) << c.what;
        files()[file] = "uno\r\n";
        h.click<frmMain>("cmdQuests");
    }
}

// The end of the session asks every window as closing it would; nothing is
// unloaded by the asking itself.
TEST_F(Notepad, TheEndOfTheSessionAsksTooAndCancelarRefusesIt) {
    EXPECT_TRUE(h.app.queryEnd());
    EXPECT_TRUE(messages().empty());
    type("Carla");
    h.fakes.messageBox.answer = vbCancel;
    EXPECT_FALSE(h.app.queryEnd());
    EXPECT_TRUE(w().loaded());
    EXPECT_EQ(text(), "Carla");
    h.fakes.messageBox.answer = vbYes;
    EXPECT_TRUE(h.app.queryEnd());
    EXPECT_EQ(files()[file], "Carla\r\n");
    EXPECT_TRUE(w().loaded());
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
        {{FileFault::Other, "131"}, "error del sistema n\xC3\xBAmero 131"},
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
    EXPECT_EQ(text(), "del usuario");
    type("nuevo");
    guardar();
    EXPECT_EQ(files()["/home/gm/.local/share/gm-tolvane/quests.dat"], "nuevo\r\n");
    EXPECT_EQ(files()[file], "del programa\r\n");
}

}  // namespace

namespace {

// Edits as the text box reports them: the part that changed.
struct NotepadEdits : Notepad {
    bool change(std::size_t pos, std::size_t removed, const std::string& inserted) {
        TextChange c;
        c.pos = pos;
        c.removed = removed;
        c.inserted = inserted;
        return h.app.textChanged(w(), slot("txtContenido"), c);
    }
    void finishLoading() {
        for (int i = 0; i < 1000 && w().loading(); ++i) h.runForMs(1);
    }
};

TEST_F(NotepadEdits, EveryByteOfTheFileSurvivesAnEditElsewhere) {
    // A non-breaking space, a lone LF inside a line, a NUL and the rest of
    // the code page's upper half.
    std::string bytes = "Pe\xF1" "a\xA0" "uno\ndos\0tres\r\n"s;
    for (int c = 0x80; c <= 0xFF; ++c) bytes.push_back(static_cast<char>(c));
    bytes += "\r\n";
    files()[file] = bytes;
    abrir();
    const std::size_t units = w().ctrl("txtContenido").buffer().units();
    ASSERT_TRUE(change(units, 0, "x"));  // typed at the end of the last line
    guardar();
    std::string want = bytes;
    want.insert(want.size() - 2, "x");
    EXPECT_EQ(files()[file], want);
    EXPECT_TRUE(messages().empty());
}

TEST_F(NotepadEdits, ChangesApplyToTheTextAndRaiseNothingElse) {
    type("uno\r\ndos");
    const struct {
        std::size_t pos, removed;
        const char* inserted;
        const char* text;
    } cases[] = {
        {4, 0, "X", "uno\r\nXdos"},
        {3, 1, "", "unoXdos"},
        {0, 0, "\r\n", "\r\nunoXdos"},
        {1, 7, "fin", "\r\nfin"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(change(c.pos, c.removed, c.inserted));
        EXPECT_EQ(text(), c.text);
    }
    // A change that does not fit is refused and the text stays.
    EXPECT_FALSE(change(9, 0, "x"));
    EXPECT_EQ(text(), "\r\nfin");
}

// A large file is read one part per turn of the event loop, so timers keep
// running while it loads; the text is whole at the end.
TEST_F(NotepadEdits, ALargeFileLoadsInPartsBetweenOtherEvents) {
    std::string list;
    while (list.size() < 3 * frmQuests::kLoadPart + 1000) list += "Participante \xE9 nivel 7\r\n";
    files()[file] = list;
    abrir();
    EXPECT_TRUE(w().loading());
    EXPECT_LT(w().ctrl("txtContenido").buffer().bytes(), list.size());
    EXPECT_EQ(w().focusSlot(), slot("txtContenido"));
    finishLoading();
    EXPECT_FALSE(w().loading());
    EXPECT_EQ(text() + "\r\n", cp1252::toUtf8(list));
}

// Each part is sized to take about kPartTime, going by the one before it.
TEST(NotepadParts, ThePartAfterOneIsSizedByHowLongItTook) {
    using std::chrono::milliseconds;
    constexpr std::size_t k = 64 * 1024;
    const struct {
        const char* what;
        std::size_t part;
        Duration took;
        std::size_t next;
    } cases[] = {
        {"no time measured: twice as much", k, Duration::zero(), 2 * k},
        {"a quick part: still only twice as much", k, milliseconds(1), 2 * k},
        {"on time: as much again", k, frmQuests::kPartTime, k},
        {"twice too long: half as much", k, 2 * frmQuests::kPartTime, k / 2},
        {"never less than the least part", k, milliseconds(1000), frmQuests::kLoadPartMin},
        {"never more than the largest", frmQuests::kLoadPartMax, Duration::zero(), frmQuests::kLoadPartMax},
    };
    for (const auto& c : cases) EXPECT_EQ(frmQuests::nextPartSize(c.part, c.took), c.next) << c.what;
}

TEST_F(NotepadEdits, GuardarDuringALoadSavesTheWholeFileLimpiarAndClosingStopIt) {
    std::string list;
    while (list.size() < 3 * frmQuests::kLoadPart) list += "Aldana\r\n";
    files()[file] = list;
    abrir();
    ASSERT_TRUE(w().loading());
    guardar();
    EXPECT_EQ(files()[file], list);
    EXPECT_FALSE(w().loading());

    abrir();
    limpiar();
    EXPECT_FALSE(w().loading());
    h.runForMs(50);
    EXPECT_EQ(text(), "");

    abrir();
    h.app.closeRequested(w());
    h.click<frmMain>("cmdQuests");
    h.runForMs(50);
    EXPECT_EQ(text(), "");
}

// Where quests.dat is read and written, decided once at the start.
TEST_F(NotepadEdits, TheListIsFoundWhereverTheProgramCouldKeepIt) {
    const std::string user = "/home/gm/.local/share/gm-tolvane";
    const std::string userFile = user + "/quests.dat";
    const struct {
        bool writable;        // the program's folder
        bool besideProgram;   // a quests.dat there
        bool inUserFolder;    // one in the user's folder
        const char* opens;    // what "Abrir Personajes" shows
        const char* savesTo;
        bool tells;           // the save says where it went
    } cases[] = {
        {true, true, true, "programa", "/juego/quests.dat", false},
        {false, true, false, "programa", "/home/gm/.local/share/gm-tolvane/quests.dat", true},
        {false, true, true, "usuario", "/home/gm/.local/share/gm-tolvane/quests.dat", true},
        {false, false, true, "usuario", "/home/gm/.local/share/gm-tolvane/quests.dat", false},
    };
    for (const auto& c : cases) {
        test::Harness run;
        run.fakes.appFolder.folder = "/juego";
        run.fakes.appFolder.dataFolder = c.writable ? "" : user;
        auto& fs = run.fakes.files.files;
        if (c.besideProgram) fs["/juego/quests.dat"] = "programa\r\n";
        if (c.inUserFolder) fs[userFile] = "usuario\r\n";
        run.startToMainMenu();
        run.click<frmMain>("cmdQuests");
        frmQuests& q = run.form<frmQuests>();
        run.app.click(q, frmQuests::Design().slotOf("cmdAbrir"));
        EXPECT_EQ(q.ctrl("txtContenido").text(), c.opens);
        const std::string beside = c.besideProgram ? fs["/juego/quests.dat"] : "";
        for (int i = 0; i < 2; ++i) run.app.click(q, frmQuests::Design().slotOf("cmdGuardar", 0));
        EXPECT_EQ(fs[c.savesTo], std::string(c.opens) + "\r\n");
        if (c.besideProgram && !c.writable) {
            EXPECT_EQ(fs["/juego/quests.dat"], beside);
        }
        const auto& shown = run.fakes.messageBox.shown;
        ASSERT_EQ(shown.size(), c.tells ? 1u : 0u) << c.opens << c.writable;
        if (c.tells) {
            EXPECT_NE(shown[0].prompt.find(userFile), std::string::npos) << shown[0].prompt;
            EXPECT_NE(shown[0].prompt.find("/juego/quests.dat"), std::string::npos) << shown[0].prompt;
        }
    }
}

}  // namespace

namespace {

// The file's encoding, line ends and final break, as found, through the
// window's own buttons and edits.
TEST_F(NotepadEdits, AFileFromAnotherEditorIsSavedAsItCame) {
    const std::string utf8Lf = "\xC3\x91" "and\xC3\xBA - s\xC3\xA1" "bado\nMarnoc\n";
    files()[file] = utf8Lf;
    abrir();
    EXPECT_EQ(text(), "\xC3\x91" "and\xC3\xBA - s\xC3\xA1" "bado\r\nMarnoc");
    guardar();
    EXPECT_EQ(files()[file], utf8Lf);
    // "Ñ" typed at the start of the second line: two bytes more, in UTF-8.
    ASSERT_TRUE(change(w().ctrl("txtContenido").buffer().lineStart(1), 0, "\xC3\xB1"));
    guardar();
    EXPECT_EQ(files()[file], "\xC3\x91" "and\xC3\xBA - s\xC3\xA1" "bado\n\xC3\xB1Marnoc\n");

    // After "Limpiar" a list is typed as designed: ANSI, CR LF.
    limpiar();
    type("\xC3\x91");
    guardar();
    EXPECT_EQ(files()[file], "\xD1\r\n");
    EXPECT_TRUE(messages().empty());
}

TEST_F(NotepadEdits, MixedLineEndsStayOnTheLinesAnEditDidNotTouch) {
    const std::string mixed = "a\r\nb\rc\r\nd\re\r\n";
    files()[file] = mixed;
    abrir();
    EXPECT_EQ(text(), "a\r\nb\r\nc\r\nd\r\ne");
    // Enter typed at the end of "c", then "x"; then the break after "a"
    // taken away.
    const TextBuffer& box = w().ctrl("txtContenido").buffer();
    ASSERT_TRUE(change(box.lineStart(3) - 1, 0, "\r\n"));
    ASSERT_TRUE(change(box.lineStart(3), 0, "x"));
    ASSERT_TRUE(change(box.lineStart(1) - 1, 1, ""));
    EXPECT_EQ(text(), "ab\r\nc\r\nx\r\nd\r\ne");
    guardar();
    EXPECT_EQ(files()[file], "ab\rc\r\nx\r\nd\re\r\n");

    // A whole new text from the box: every break is the file's main one.
    type("uno\r\ndos\r\ntres");
    guardar();
    EXPECT_EQ(files()[file], "uno\r\ndos\r\ntres\r\n");
}

// What the first part took the file for proves wrong in a later one: the
// file is read again from its start, and shown and saved as it is.
TEST_F(NotepadEdits, ALaterPartCanChangeHowTheWholeFileIsRead) {
    const struct {
        const char* what;
        std::string head, tail;
        const char* firstLine;  // as finally shown
    } cases[] = {
        {"UTF-8, then a byte that is not", "\xC3\xA9t\xC3\xA9\n", "fin \xE9\n", "\xC3\x83\xC2\xA9t\xC3\x83\xC2\xA9\r\n"},
        {"LF lines, then a CR", "uno\n", "dos\r\n", "uno\nAldana\n"},
    };
    for (const auto& c : cases) {
        std::string bytes = c.head;
        while (bytes.size() < 3 * frmQuests::kLoadPart) bytes += "Aldana\n";
        bytes += c.tail;
        files()[file] = bytes;
        abrir();
        EXPECT_TRUE(w().loading()) << c.what;
        finishLoading();
        EXPECT_EQ(text().rfind(c.firstLine, 0), 0u) << c.what;
        EXPECT_TRUE(text() == quests::decode(bytes, h.fakes.files.codePage())) << c.what;
        guardar();
        EXPECT_TRUE(files()[file] == bytes) << c.what;
    }
}

}  // namespace

namespace {

// Whether the list on the disk is still the one the window opened or last
// saved.
TEST(DiskChange, TellsAnotherProgramsSaveFromTheSameFile) {
    const FileStamp opened{true, 1, 10, 100, 5000};
    auto with = [&](auto change) {
        FileStamp s = opened;
        change(s);
        return s;
    };
    const struct {
        const char* what;
        FileStamp known, now;
        DiskChange change;
    } cases[] = {
        {"the same file", opened, opened, DiskChange::Same},
        {"a new file renamed over it", opened, with([](FileStamp& s) { s.file = 11; }), DiskChange::Replaced},
        {"on another disk", opened, with([](FileStamp& s) { s.volume = 2; }), DiskChange::Replaced},
        {"appended to", opened, with([](FileStamp& s) { s.size = 120; }), DiskChange::Changed},
        {"written, same size", opened, with([](FileStamp& s) { s.written = 5001; }), DiskChange::Changed},
        {"deleted", opened, FileStamp{}, DiskChange::Deleted},
        {"made where none was", FileStamp{}, opened, DiskChange::Created},
        {"still none", FileStamp{}, FileStamp{}, DiskChange::Same},
    };
    for (const auto& c : cases) EXPECT_EQ(diskChange(c.known, c.now), c.change) << c.what;
}

TEST_F(Notepad, GuardarAsksBeforeWritingOverAnotherProgramsSave) {
    files()[file] = "Ana\r\nBeto\r\n";
    abrir();
    const struct {
        const char* what;
        std::function<void(Notepad&)> meanwhile;
        bool asks;
    } cases[] = {
        {"nothing else wrote it", [](Notepad&) {}, false},
        {"another editor's save", [](Notepad& n) { n.h.fakes.files.replacedByAnother(n.file, "Ana\r\nBeto\r\nDora\r\n"); }, true},
        {"written in place", [](Notepad& n) { n.files()[n.file] = "Ana\r\nBeta\r\n"; }, true},
        {"deleted", [](Notepad& n) { n.files().erase(n.file); }, false},
    };
    for (const auto& c : cases) {
        abrir();
        h.fakes.messageBox.shown.clear();
        type(text() + "\r\nZed");
        c.meanwhile(*this);
        const std::string before = files().count(file) ? files()[file] : "";
        // "No": both the file and the text stay.
        h.fakes.messageBox.answer = vbNo;
        guardar();
        ASSERT_EQ(messages().size(), c.asks ? 1u : 0u) << c.what;
        if (c.asks) {
            EXPECT_EQ(messages()[0].style, vbYesNo | vbExclamation | vbDefaultButton2);
            EXPECT_NE(messages()[0].prompt.find("\"/juego/quests.dat\""), std::string::npos);
            EXPECT_EQ(files()[file], before) << c.what;
            EXPECT_TRUE(w().unsaved());
            // "Sí": replaced, and from then on it is the window's own file.
            h.fakes.messageBox.answer = vbYes;
            guardar();
            EXPECT_EQ(messages().size(), 2u);
        }
        EXPECT_EQ(files()[file], text() + "\r\n") << c.what;
        guardar();
        EXPECT_EQ(messages().size(), c.asks ? 2u : 0u) << c.what;
        files()[file] = "Ana\r\nBeto\r\n";
    }
}

}  // namespace

namespace {

// A list Windows Notepad saved as "Unicode": shown as its text, written
// back in UTF-16; one whose last byte is of its own is refused.
TEST_F(NotepadEdits, AUnicodeListIsOpenedAndSavedAsUtf16) {
    const std::string unicode("\xFF\xFE" "J\0o\0s\0\xE9\0\r\0\n\0", 12);
    files()[file] = unicode;
    abrir();
    EXPECT_EQ(text(), "Jos\xC3\xA9");
    ASSERT_TRUE(change(w().ctrl("txtContenido").buffer().units(), 0, "X"));
    guardar();
    EXPECT_EQ(files()[file], std::string("\xFF\xFE" "J\0o\0s\0\xE9\0X\0\r\0\n\0", 14));
    EXPECT_TRUE(messages().empty());

    files()[file] = unicode + "!";
    type("lo de antes");
    abrir();
    EXPECT_EQ(text(), "lo de antes");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].prompt.find("da\xC3\xB1" "ado"), std::string::npos) << messages()[0].prompt;
    EXPECT_NE(messages()[0].prompt.find("no se cambi\xC3\xB3"), std::string::npos);
    EXPECT_EQ(files()[file], unicode + "!");
}

}  // namespace

namespace {

// A name the ANSI list cannot hold: the question offers UTF-8 (with the
// mark where the system's editor writes one); "No" leaves the file.
TEST_F(Notepad, ANameTheListCannotHoldCanBeSavedAsUtf8) {
    const std::string ansi = "Ana\r\n";
    for (bool withMark : {false, true}) {
        files()[file] = ansi;
        h.fakes.files.withMark = withMark;
        h.fakes.messageBox.shown.clear();
        abrir();
        type("Ana\r\n\xD0\x96ora");
        h.fakes.messageBox.answer = vbNo;
        guardar();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].style, vbYesNo | vbQuestion);
        EXPECT_NE(messages()[0].prompt.find("\xC2\xAB\xD0\x96\xC2\xBB (U+0416)"), std::string::npos) << messages()[0].prompt;
        EXPECT_NE(messages()[0].prompt.find("UTF-8"), std::string::npos);
        EXPECT_EQ(files()[file], ansi);
        h.fakes.messageBox.answer = vbYes;
        guardar();
        const std::string utf8 = std::string(withMark ? "\xEF\xBB\xBF" : "") + "Ana\r\n\xD0\x96ora\r\n";
        EXPECT_EQ(files()[file], utf8) << withMark;
        // From then on the list is UTF-8: no more questions.
        guardar();
        EXPECT_EQ(messages().size(), 2u);
        EXPECT_EQ(files()[file], utf8);
        abrir();
        EXPECT_EQ(text(), "Ana\r\n\xD0\x96ora");
    }
}

}  // namespace

// What screen readers are told about a one-line box, through Qt's
// accessibility API on the offscreen platform: its name, value and states,
// and every text query answered, the word at the end of the text included
// (Qt's own line-edit interface never returns from that one). Then a
// multi-line box (the help box, the reference texts): the same ranges, by
// its paragraphs.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "ui/qt/box_accessible.h"
#include "ui/qt/widgets.h"

using namespace gt::qt;

namespace {

// Holds a fresh one-line box for each test, while the application and the accessibility hooks are
// set up once for the suite. Queries go through the interface Qt hands to a screen reader, not
// through the box's own methods.
class BoxAccessibleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must be set before the application is constructed, which is when Qt picks its platform.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps referring to argc and argv for as long as it lives, so they are
        // static.
        static int argc = 1;
        static char name[] = "qt_box_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        // The first callback gives every widget the same name, which is why both the one-line and
        // the multi-line box are expected to be called "Estado:".
        installBoxAccessibility([](QWidget*) { return QStringLiteral("Estado:"); }, [](QWidget*) { return false; });
    }
    void SetUp() override {
        box = std::make_unique<QLineEdit>();
        announceLineEdit(box.get());
    }
    QAccessibleInterface* iface() { return QAccessible::queryAccessibleInterface(box.get()); }
    QAccessibleTextInterface* text() { return iface()->textInterface(); }
    std::unique_ptr<QLineEdit> box;
};

TEST_F(BoxAccessibleTest, NamedByItsLabelItsValueWhole) {
    setLineEditText(box.get(), QStringLiteral("Usuarios"));
    QAccessibleInterface* a = iface();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_EQ(a->text(QAccessible::Name), "Estado:");
    EXPECT_EQ(a->text(QAccessible::Value), "Usuarios");
    // An end of -1 reads to the end of the text.
    EXPECT_EQ(text()->text(0, -1), "Usuarios");
    EXPECT_EQ(text()->characterCount(), 8);
    box->selectAll();
    int s = -1, e = -1;
    text()->selection(0, &s, &e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, 8));
    EXPECT_TRUE(a->state().editable);
    box->setReadOnly(true);
    // The state is asked for again after the change, so it has to follow the box and not the
    // moment the interface was made.
    EXPECT_TRUE(a->state().readOnly);
    EXPECT_FALSE(a->state().editable);
    a->editableTextInterface()->insertText(0, "x");  // a read-only box refuses it
    EXPECT_EQ(box->text(), "Usuarios");
}

// A word runs up to the start of the next one, its trailing space included: "Game " is [0,5) and
// "Master" [5,11). Offsets 11, 40 and -1 all count as the end of the text and give the last word.
TEST_F(BoxAccessibleTest, EveryQueryAnswersAtTheEndAndPastIt) {
    setLineEditText(box.get(), QStringLiteral("Game Master"));
    const struct {
        QAccessible::TextBoundaryType type;
        int offset;
        const char* want;
        int start, end;
    } cases[] = {
        {QAccessible::WordBoundary, 0, "Game ", 0, 5},
        {QAccessible::WordBoundary, 11, "Master", 5, 11},  // at the length: a word move to the end
        {QAccessible::WordBoundary, 40, "Master", 5, 11},
        {QAccessible::WordBoundary, -1, "Master", 5, 11},
        {QAccessible::CharBoundary, 11, "", 11, 11},
        {QAccessible::SentenceBoundary, 11, "Game Master", 0, 11},
        {QAccessible::LineBoundary, 11, "Game Master", 0, 11},
        {QAccessible::ParagraphBoundary, 3, "Game Master", 0, 11},
        {QAccessible::NoBoundary, 3, "Game Master", 0, 11},
    };
    for (const auto& c : cases) {
        // No answer can be -9, so a query that leaves its range unset shows up as a mismatch.
        int s = -9, e = -9;
        EXPECT_EQ(text()->textAtOffset(c.offset, c.type, &s, &e), QString::fromUtf8(c.want)) << c.type << " at " << c.offset;
        EXPECT_EQ(std::make_pair(s, e), std::make_pair(c.start, c.end)) << c.type << " at " << c.offset;
    }
    int s = -9, e = -9;
    EXPECT_EQ(text()->textAfterOffset(11, QAccessible::WordBoundary, &s, &e), "");
    // The word before the end is the one ahead of "Master", because the end itself belongs to
    // "Master".
    EXPECT_EQ(text()->textBeforeOffset(11, QAccessible::WordBoundary, &s, &e), "Game ");
    setLineEditText(box.get(), QString());
    EXPECT_EQ(text()->textAtOffset(0, QAccessible::WordBoundary, &s, &e), "");
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, 0));
}

TEST_F(BoxAccessibleTest, EditsThroughTheInterfaceAreTyping) {
    QString edited;
    // QLineEdit emits textEdited for a user's edits but not for setText, so receiving it shows
    // that the interface edits count as typing.
    QObject::connect(box.get(), &QLineEdit::textEdited, [&](const QString& t) { edited = t; });
    setLineEditText(box.get(), QStringLiteral("Usuarios"));
    // The end is exclusive: 7 to 8 removes just the final "s".
    iface()->editableTextInterface()->deleteText(7, 8);
    EXPECT_EQ(edited, "Usuario");
    iface()->editableTextInterface()->insertText(0, "Los ");
    EXPECT_EQ(edited, "Los Usuario");
}

TEST_F(BoxAccessibleTest, AMultiLineBoxByItsParagraphs) {
    // Lines [0,10) [10,37), the second one wrapped in a narrow box, and the
    // empty line after the final break.
    TextBox t(nullptr, false);
    // Narrow enough to wrap the second line. The line rows below still expect it whole, since
    // lines here are paragraphs and not rows on screen.
    t.resize(60, 200);
    t.setPlainText(QStringLiteral("Comandos:\n/Show SOS. Abre la consola\n"));
    t.setReadOnly(true);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&t);
    ASSERT_NE(a, nullptr);
    QAccessibleTextInterface* x = a->textInterface();
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(a->state().multiLine);
    EXPECT_TRUE(a->state().readOnly);
    EXPECT_EQ(a->text(QAccessible::Name), "Estado:");
    // "Comandos:" and its break take 10 characters, the second line and its break 27.
    EXPECT_EQ(x->characterCount(), 37);
    // A word also takes in the punctuation and breaks that follow it, so the first is
    // "Comandos:\n/" and the next starts at the S of "Show", at 11. Past the last line there is
    // still an empty one at [37,37), whereas no word follows the end, which is answered with -1
    // and -1.
    const struct {
        QAccessible::TextBoundaryType type;
        int which;  // -1 before, 0 at, 1 after
        int offset;
        const char* want;
        int start, end;
    } cases[] = {
        {QAccessible::LineBoundary, 0, 12, "/Show SOS. Abre la consola\n", 10, 37},
        {QAccessible::LineBoundary, 0, 37, "", 37, 37},  // the empty last line
        {QAccessible::LineBoundary, 1, 3, "/Show SOS. Abre la consola\n", 10, 37},
        {QAccessible::LineBoundary, 1, 20, "", 37, 37},
        {QAccessible::LineBoundary, -1, 20, "Comandos:\n", 0, 10},
        {QAccessible::WordBoundary, 0, 0, "Comandos:\n/", 0, 11},
        {QAccessible::WordBoundary, 0, 12, "Show ", 11, 16},
        {QAccessible::WordBoundary, 0, 37, "consola\n", 29, 37},
        {QAccessible::WordBoundary, 1, 37, "", -1, -1},
        {QAccessible::SentenceBoundary, 0, 13, "/Show SOS. ", 10, 21},
        {QAccessible::CharBoundary, 0, 9, "\n", 9, 10},
    };
    for (const auto& c : cases) {
        int s = -9, e = -9;
        // which picks the query, so the three directions share one table and the same range
        // checks.
        const QString got = c.which < 0   ? x->textBeforeOffset(c.offset, c.type, &s, &e)
                            : c.which > 0 ? x->textAfterOffset(c.offset, c.type, &s, &e)
                                          : x->textAtOffset(c.offset, c.type, &s, &e);
        EXPECT_EQ(got, QString::fromUtf8(c.want)) << c.type << " " << c.which << " at " << c.offset;
        EXPECT_EQ(std::make_pair(s, e), std::make_pair(c.start, c.end)) << c.type << " " << c.which << " at " << c.offset;
    }
    // The first argument is the selection's number, the others its start and end; the cursor is
    // then left at the end, 15.
    x->setSelection(0, 10, 15);
    int s = -1, e = -1;
    x->selection(0, &s, &e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(10, 15));
    EXPECT_EQ(x->cursorPosition(), 15);
    a->editableTextInterface()->insertText(0, "x");  // read-only: refused
    // Still the 37 characters set at the start.
    EXPECT_EQ(t.toPlainText().size(), 37);
    t.setReadOnly(false);  // the objects list may be edited
    // Replaces the eight letters of "Comandos" and leaves the colon at offset 8 in place.
    a->editableTextInterface()->replaceText(0, 8, "Teclas");
    EXPECT_EQ(t.toPlainText(), "Teclas:\n/Show SOS. Abre la consola\n");
}

}  // namespace

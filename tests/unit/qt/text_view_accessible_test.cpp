// What screen readers are told about the notepad's view: its role, name and
// states, text by offset and boundary, and the cap on one answer, read
// through Qt's accessibility API on the offscreen platform (which announces
// nothing: the announcements are checked end to end, through AT-SPI).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <memory>
#include <string>

#include "runtime/clock.h"
#include "runtime/text_buffer.h"
#include "runtime/text_editor.h"
#include "runtime/text_display.h"
#include "ui/qt/text_view.h"
#include "ui/qt/text_accessible.h"
#include "ui/qt/text_view_accessible.h"

using namespace gt;
using namespace gt::qt;

namespace {

class TextViewAccessibleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "qt_view_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        installTextViewAccessibility([](QWidget*) { return QStringLiteral("Participantes:"); });
    }

    void SetUp() override {
        view = std::make_unique<TextView>(nullptr);
        view->resize(200, 120);
        // The editor takes each input, as the renderer hands it on.
        view->setEditor(&editor, [this](const std::function<void(TextEditor&)>& input) { input(editor); });
    }
    void TearDown() override { view.reset(); }

    void show(const std::string& utf8) {
        editor.setText(utf8);
        view->showText();
    }
    QAccessibleInterface* iface() { return QAccessible::queryAccessibleInterface(view.get()); }
    QAccessibleTextInterface* text() { return iface()->textInterface(); }

    VirtualClock clock;
    TextEditor editor{EditConventions::x11(), clock};
    const TextBuffer& buffer = editor.buffer();
    std::unique_ptr<TextView> view;
};

TEST_F(TextViewAccessibleTest, AnEditableMultiLineTextNamedByItsLabel) {
    show("Juan");
    QAccessibleInterface* a = iface();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_EQ(a->text(QAccessible::Name), "Participantes:");
    EXPECT_EQ(a->text(QAccessible::Value), "Juan");
    EXPECT_TRUE(a->state().editable);
    EXPECT_TRUE(a->state().multiLine);
    EXPECT_FALSE(a->state().readOnly);
    ASSERT_NE(a->editableTextInterface(), nullptr);
    editor.setReadOnly(true);
    EXPECT_TRUE(a->state().readOnly);
    EXPECT_FALSE(a->state().editable);
    a->editableTextInterface()->insertText(0, "x");  // a read-only box refuses it
    EXPECT_EQ(buffer.str(), "Juan");
}

TEST_F(TextViewAccessibleTest, TextByBoundary) {
    // Lines [0,6) [6,18) [18,23) and an empty one at 23.
    show("Mu\xC3\xB1oz\r\nPe\xC3\xB1" "a Garc\xC3\xAD" "a\r\nJuan\r\n");
    ASSERT_EQ(text()->characterCount(), 23);
    view->select(8, 8);
    enum Kind { At, Before, After };
    const struct {
        Kind kind;
        QAccessible::TextBoundaryType type;
        int offset;
        const char16_t* want;
        int start, end;
    } cases[] = {
        {At, QAccessible::LineBoundary, 0, u"Muñoz\n", 0, 6},
        {At, QAccessible::LineBoundary, 5, u"Muñoz\n", 0, 6},  // before the line break
        {At, QAccessible::LineBoundary, 6, u"Peña García\n", 6, 18},
        {At, QAccessible::LineBoundary, 23, u"", 23, 23},      // the empty last line
        {At, QAccessible::LineBoundary, -1, u"", 23, 23},      // -1: the end
        {At, QAccessible::LineBoundary, -2, u"Peña García\n", 6, 18},  // -2: the caret
        {Before, QAccessible::LineBoundary, 8, u"Muñoz\n", 0, 6},
        {Before, QAccessible::LineBoundary, 3, u"", -1, -1},   // nothing before the first
        {After, QAccessible::LineBoundary, 3, u"Peña García\n", 6, 18},
        {After, QAccessible::LineBoundary, 23, u"", -1, -1},
        // A word holds the white space after it, as in GTK's boxes.
        {At, QAccessible::WordBoundary, 13, u"García\n", 11, 18},
        {At, QAccessible::WordBoundary, 10, u"Peña ", 6, 11},
        {Before, QAccessible::WordBoundary, 13, u"Peña ", 6, 11},
        {After, QAccessible::WordBoundary, 13, u"Juan\n", 18, 23},
        {At, QAccessible::WordBoundary, 23, u"Juan\n", 18, 23},  // at the end: the last word
        {At, QAccessible::CharBoundary, 2, u"ñ", 2, 3},
        {At, QAccessible::CharBoundary, 23, u"", 23, 23},      // nothing at the end
        {At, QAccessible::ParagraphBoundary, 20, u"Juan\n", 18, 23},
        {At, QAccessible::NoBoundary, 4, u"Muñoz\nPeña García\nJuan\n", 0, 23},
        {At, QAccessible::LineBoundary, 24, u"", 23, 23},      // past the end: as at the end
        {After, QAccessible::LineBoundary, 20, u"", 23, 23},   // the empty line after the last break
    };
    for (const auto& c : cases) {
        int s = -9, e = -9;
        const QString got = c.kind == At       ? text()->textAtOffset(c.offset, c.type, &s, &e)
                            : c.kind == Before ? text()->textBeforeOffset(c.offset, c.type, &s, &e)
                                               : text()->textAfterOffset(c.offset, c.type, &s, &e);
        const QString want = QString::fromUtf16(c.want);
        EXPECT_EQ(got, want) << c.kind << " " << c.type << " at " << c.offset;
        EXPECT_EQ(s, c.start) << c.kind << " " << c.type << " at " << c.offset;
        EXPECT_EQ(e, c.end) << c.kind << " " << c.type << " at " << c.offset;
    }
    EXPECT_EQ(text()->text(8, 12), "ña G");
    EXPECT_EQ(text()->text(20, 99), "an\n");
}

TEST_F(TextViewAccessibleTest, OneAnswerIsCapped) {
    show(std::string(kAccessibleTextCap + 10, 'a'));
    EXPECT_EQ(text()->characterCount(), kAccessibleTextCap + 10);
    EXPECT_EQ(text()->text(0, -1).size(), kAccessibleTextCap);
    EXPECT_EQ(text()->text(20, 25), "aaaaa");
    int s = 0, e = 0;
    EXPECT_EQ(text()->textAtOffset(kAccessibleTextCap + 5, QAccessible::LineBoundary, &s, &e).size(), kAccessibleTextCap);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, kAccessibleTextCap + 10);  // the range is told whole
}

}  // namespace

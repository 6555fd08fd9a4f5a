// What a text view tells screen readers after the user's input and after
// the program changed the text: a part, or the whole text, then the caret.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/clock.h"
#include "runtime/text_change_notice.h"

using namespace gt;

namespace {

// The notices written as the cases read: "text 2 0 1" (at, removed,
// inserted), "text all", "caret 3", one a line.
std::string said(const TextChangeNotices& notices) {
    std::string out;
    for (const TextChangeNotice& n : notices) {
        if (n.kind == TextChangeNotice::Caret) {
            out += "caret " + std::to_string(n.pos) + ";";
        } else if (n.removed == TextChangeNotice::kAll) {
            EXPECT_EQ(TextChangeNotice::kAll, n.inserted);
            out += "text all;";
        } else {
            out += "text " + std::to_string(n.pos) + " " + std::to_string(n.removed) + " " +
                   std::to_string(n.inserted) + ";";
        }
    }
    return out;
}

struct Box {
    Box() : editor(EditConventions::x11(), clock) {
        editor.assignShown("abcd");
        editor.select(2, 2);
        editor.markShown();
    }
    VirtualClock clock;
    TextEditor editor;
};

}  // namespace

TEST(TextChangeNotice, AfterTheUsersInputThePartThatChangedOrAllThenTheCaret) {
    const struct {
        const char* why;
        std::function<void(TextEditor&)> input;
        const char* said;
    } cases[] = {
        {"nothing moved", [](TextEditor&) {}, ""},
        {"a click where the caret is", [](TextEditor& e) { e.select(2, 2); }, ""},
        {"the caret moved", [](TextEditor& e) { e.select(3, 3); }, "caret 3;"},
        {"the selection grew, the caret stayed", [](TextEditor& e) { e.select(0, 2); }, "caret 2;"},
        {"a character typed", [](TextEditor& e) { e.type(u"x"); }, "text 2 0 1;caret 3;"},
        {"a selection erased", [](TextEditor& e) { e.select(1, 3), e.eraseSelection(); }, "text 1 2 0;caret 1;"},
        {"a replacement", [](TextEditor& e) { e.replace(0, 4, u"xy"); }, "text 0 4 2;caret 2;"},
        {"two changes at once", [](TextEditor& e) { e.type(u"x"), e.type(u"y"); }, "text all;caret 4;"},
        {"a change undone at once", [](TextEditor& e) { e.type(u"x"), e.undo(); }, "text all;caret 2;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Box b;
        const InputMark mark(b.editor);
        c.input(b.editor);
        EXPECT_EQ(c.said, said(mark.notices(b.editor)));
    }
}

TEST(TextChangeNotice, AProgramsChangeIsToldAsAPartWhenItIsTheOnlyOneNotShown) {
    Box b;
    TextShowing s = TextShowing::take(b.editor);
    EXPECT_FALSE(s.whole);
    EXPECT_EQ("", said(s.notices));  // all shown already

    b.editor.appendPart("ef");  // a file arriving in parts: the view adds it
    s = TextShowing::take(b.editor);
    EXPECT_FALSE(s.whole);
    EXPECT_EQ("text 4 0 2;caret 2;", said(s.notices));
    EXPECT_EQ("", said(TextShowing::take(b.editor).notices));  // taking it marks it shown

    b.editor.appendPart("g");
    b.editor.appendPart("h");  // two behind: shown whole, from its caret
    s = TextShowing::take(b.editor);
    EXPECT_TRUE(s.whole);
    EXPECT_EQ("text all;caret 2;", said(s.notices));

    b.editor.showAgain();  // the view showed an edit the program refused
    s = TextShowing::take(b.editor);
    EXPECT_TRUE(s.whole);
    EXPECT_EQ("text all;caret 2;", said(s.notices));

    b.editor.setText("nuevo");  // a new text is one change: told as that part
    s = TextShowing::take(b.editor);
    EXPECT_FALSE(s.whole);
    EXPECT_EQ("text 0 8 5;caret 0;", said(s.notices));
}

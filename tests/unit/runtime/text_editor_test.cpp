#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "columns.h"
#include "note_clipboard.h"
#include "runtime/clock.h"
#include "runtime/text_edit_menu.h"
#include "runtime/text_editor.h"

using namespace gt;
using gt::test::Columns;
using gt::test::NoteClipboard;

namespace {

// A text with its selection, written as the cases read: "\n" a line break,
// "|" the caret, "^" the anchor where it is not at the caret.
struct Marked {
    std::string text;  // CR LF between lines
    std::size_t anchor = 0, caret = 0;
};

Marked parse(const std::string& s, int lineBreakUnits) {
    Marked m;
    std::size_t units = 0;
    bool anchored = false;
    for (char c : s) {
        if (c == '|') {
            m.caret = units;
        } else if (c == '^') {
            m.anchor = units;
            anchored = true;
        } else if (c == '\n') {
            m.text += "\r\n";
            units += static_cast<std::size_t>(lineBreakUnits);
        } else {
            m.text += c;
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++units;
        }
    }
    if (!anchored) m.anchor = m.caret;
    return m;
}

std::string marked(const TextEditor& e) {
    const std::string t = e.buffer().str();
    const int br = e.buffer().lineBreakUnits();
    std::string out;
    std::size_t units = 0;
    auto marks = [&] {
        if (e.anchor() != e.caret() && units == e.anchor()) out += '^';
        if (units == e.caret()) out += '|';
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) marks();
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
            out += '\n';
            ++i;
            units += static_cast<std::size_t>(br);
            continue;
        }
        out += t[i];
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) ++units;
    }
    marks();
    return out;
}

struct Box {
    explicit Box(EditConventions c, const std::string& start = "") : editor(c, clock) {
        if (start.empty()) return;
        const Marked m = parse(start, c.lineBreakUnits);
        editor.assignShown(m.text);  // where the box starts, as a design's text
        editor.select(m.anchor, m.caret);
    }
    // A key as a view presses it, its clipboard steps done.
    KeyResult key(EditKey k, bool shift = false, bool ctrl = false) {
        return pressKey(editor, {k, shift, ctrl}, layout, clipboard);
    }
    void type(const std::u16string& s) {
        for (char16_t c : s) {
            editor.type(std::u16string_view(&c, 1));
            clock.advance(std::chrono::milliseconds(50));
        }
    }
    VirtualClock clock;
    Columns layout;
    TextEditor editor;
    NoteClipboard clipboard;
};

const EditConventions kBoth[] = {EditConventions::x11(), EditConventions::windows()};

}  // namespace

TEST(TextEditor, EveryKeyMovesAndEditsAsTheSystemBoxesDo) {
    const struct {
        const char* before;
        EditKey key;
        bool shift, ctrl;
        const char* after;
    } cases[] = {
        {"ab|c", EditKey::Left, false, false, "a|bc"},
        {"ab\n|cd", EditKey::Left, false, false, "ab|\ncd"},      // over a line break whole
        {"ab|\ncd", EditKey::Right, false, false, "ab\n|cd"},
        {"a^bc|d", EditKey::Left, false, false, "a|bcd"},         // a selection collapses to its start
        {"a|bc^d", EditKey::Right, false, false, "abc|d"},        // ... or its end
        {"ab|c", EditKey::Left, true, false, "a|b^c"},            // Shift extends
        {"a|b^c", EditKey::Right, true, false, "ab|c"},
        {"|uno  dos", EditKey::Right, false, true, "uno  |dos"},  // Ctrl: by word
        {"uno  do|s", EditKey::Left, false, true, "uno  |dos"},
        {"uno|\ndos", EditKey::Right, false, true, "uno\n|dos"},  // a line end is a stop
        {"uno d|os\ntres", EditKey::Home, false, false, "|uno dos\ntres"},
        {"uno d|os\ntres", EditKey::End, false, false, "uno dos|\ntres"},
        {"uno d|os\ntres", EditKey::End, true, false, "uno d^os|\ntres"},
        {"uno d|os\ntres", EditKey::Home, false, true, "|uno dos\ntres"},
        {"uno d|os\ntres", EditKey::End, true, true, "uno d^os\ntres|"},
        {"abc|\nx\nabcd", EditKey::Down, false, false, "abc\nx|\nabcd"},
        {"abc\nx|\nabcd", EditKey::Up, false, false, "a|bc\nx\nabcd"},  // a new column, from x's end
        {"ab|c\nx", EditKey::Down, true, false, "ab^c\nx|"},
        {"a|\nb\nc\nd\ne", EditKey::PageDown, false, false, "a\nb\nc\nd|\ne"},  // three lines
        {"a\nb\nc\n|d\ne", EditKey::PageUp, false, false, "|a\nb\nc\nd\ne"},
        {"ab|c", EditKey::Backspace, false, false, "a|c"},
        {"ab\n|cd", EditKey::Backspace, false, false, "ab|cd"},  // joins the lines
        {"|ab", EditKey::Backspace, false, false, "|ab"},
        {"a^bc|d", EditKey::Backspace, false, false, "a|d"},
        {"uno dos|", EditKey::Backspace, false, true, "uno |"},  // Ctrl: a word
        {"a|bc", EditKey::Delete, false, false, "a|c"},
        {"ab|\ncd", EditKey::Delete, false, false, "ab|cd"},
        {"ab|", EditKey::Delete, false, false, "ab|"},
        {"|uno dos", EditKey::Delete, false, true, "|dos"},
        {"ab|cd", EditKey::Enter, false, false, "ab\n|cd"},
        {"a^b|c", EditKey::Enter, false, false, "a\n|c"},
        {"a|b\nc", EditKey::A, false, true, "^ab\nc|"},
        {"a^b|c", EditKey::X, false, true, "a|c"},               // Ctrl+X cuts
        {"a^b|c", EditKey::Delete, true, false, "a|c"},          // so does Shift+Delete
        {"a^b|c", EditKey::C, false, true, "a^b|c"},             // copying changes nothing
    };
    for (const EditConventions& conv : kBoth) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.before) + " -> " + c.after + " (" + std::to_string(conv.lineBreakUnits) + ")");
            Box b(conv, c.before);
            EXPECT_TRUE(b.key(c.key, c.shift, c.ctrl).handled);
            EXPECT_EQ(c.after, marked(b.editor));
        }
    }
}

TEST(TextEditor, TheClipboardKeysAskTheViewWithTheSelectionAsShown) {
    const struct {
        EditKey key;
        bool shift, ctrl;
        KeyResult::Then then;
        bool copies;
    } cases[] = {
        {EditKey::C, false, true, KeyResult::Copy, true},
        {EditKey::Insert, false, true, KeyResult::Copy, true},
        {EditKey::X, false, true, KeyResult::Cut, true},
        {EditKey::Delete, true, false, KeyResult::Cut, true},
        {EditKey::V, false, true, KeyResult::Paste, false},
        {EditKey::Insert, true, false, KeyResult::Paste, false},
    };
    for (const EditConventions& conv : kBoth) {
        for (const auto& c : cases) {
            Box b(conv, "u^no\nd|os");
            const KeyResult r = b.key(c.key, c.shift, c.ctrl);
            EXPECT_EQ(c.then, r.then);
            EXPECT_EQ(c.copies ? (conv.lineBreakUnits == 2 ? u"no\r\nd" : u"no\nd") : u"", r.copied);
        }
        Box empty(conv, "ab|c");
        EXPECT_EQ(KeyResult::Nothing, empty.key(EditKey::C, false, true).then);  // nothing selected
        EXPECT_FALSE(empty.key(EditKey::Z).handled);                             // a letter is typed, not a key
    }
}

TEST(TextEditor, TabTypesOrMovesTheFocusAsEachPlatformsBoxDoes) {
    const struct {
        EditConventions conv;
        bool shift, ctrl, readOnly;
        const char* after;
        KeyResult::Then then;
    } cases[] = {
        {EditConventions::x11(), false, false, false, "a\t|b", KeyResult::Nothing},
        {EditConventions::x11(), false, true, false, "a|b", KeyResult::FocusNext},
        {EditConventions::x11(), true, true, false, "a|b", KeyResult::FocusPrevious},
        {EditConventions::x11(), true, false, false, "a|b", KeyResult::FocusPrevious},
        {EditConventions::windows(), false, false, false, "a|b", KeyResult::FocusNext},
        {EditConventions::windows(), true, false, false, "a|b", KeyResult::FocusPrevious},
        {EditConventions::windows(), false, true, false, "a\t|b", KeyResult::Nothing},
        {EditConventions::x11(), false, false, true, "a|b", KeyResult::FocusNext},  // read-only: never types
    };
    for (const auto& c : cases) {
        Box b(c.conv, "a|b");
        b.editor.setReadOnly(c.readOnly);
        EXPECT_EQ(c.then, b.key(EditKey::Tab, c.shift, c.ctrl).then);
        EXPECT_EQ(c.after, marked(b.editor));
    }
}

TEST(TextEditor, UndoAndRedoGoBackAndForthManySteps) {
    for (const EditConventions& conv : kBoth) {
        SCOPED_TRACE(conv.lineBreakUnits);
        {
            // Type X, End, type Y: two steps.
            Box b(conv, "un|o\ndos");
            b.type(u"X");
            b.key(EditKey::End);
            b.type(u"Y");
            EXPECT_EQ("unXoY|\ndos", marked(b.editor));
            b.key(EditKey::Z, false, true);
            EXPECT_EQ("unXo|\ndos", marked(b.editor));
            b.key(EditKey::Z, false, true);
            EXPECT_EQ("un|o\ndos", marked(b.editor));
            EXPECT_FALSE(b.editor.undo());  // where the box started
            b.key(EditKey::Y, false, true);
            EXPECT_EQ("unX|o\ndos", marked(b.editor));
            b.key(EditKey::Z, true, true);
            EXPECT_EQ("unXoY|\ndos", marked(b.editor));
            EXPECT_FALSE(b.editor.redo());
        }
        {
            // A line selected, deleted, Z typed: the line comes back selected.
            Box b(conv, "uno\n^dos\n|tres");
            b.key(EditKey::Delete);
            b.type(u"Z");
            EXPECT_EQ("uno\nZ|tres", marked(b.editor));
            b.key(EditKey::Z, false, true);
            b.key(EditKey::Z, false, true);
            EXPECT_EQ("uno\n^dos\n|tres", marked(b.editor));
            // A new edit after an undo drops what could be redone.
            b.type(u"q");
            EXPECT_FALSE(b.editor.canRedo());
        }
    }
}

TEST(TextEditor, TypingMergesUntilASpaceEndsAWordAPauseOrAMove) {
    const struct {
        const char* what;
        const char* afterOneUndo;
    } cases[] = {
        {"type 'ab'", ""},
        {"type 'uno dos'", "uno "},     // a word typed after a space is a step of its own
        {"type 'uno  '", ""},           // spaces join the word before them
        {"type 'ab' pause type 'cd'", "ab"},
        {"type 'ab' left right type 'cd'", "ab"},
        {"type 'abc' backspace backspace", "abc"},
        {"type 'abcd' backspace backspace pause backspace", "ab"},
        {"type 'ab' paste 'cd'", "ab"},
        {"type 'ab' enter type 'cd'", "ab\n"},
    };
    for (const EditConventions& conv : kBoth) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            Box b(conv);
            std::string script = c.what;
            std::size_t i = 0;
            auto word = [&] {
                while (i < script.size() && script[i] == ' ') ++i;
                std::size_t j = script.find(' ', i);
                if (script[i] == '\'') j = script.find('\'', i + 1) + 1;
                if (j == std::string::npos) j = script.size();
                std::string w = script.substr(i, j - i);
                i = j;
                return w;
            };
            while (i < script.size()) {
                const std::string w = word();
                if (w == "type" || w == "paste") {
                    const std::string arg = word();
                    const std::u16string text(arg.begin() + 1, arg.end() - 1);
                    if (w == "type") b.type(text);
                    else b.editor.paste(text);
                } else if (w == "pause") {
                    b.clock.advance(TextEditor::kTypingPause);
                } else if (w == "left") {
                    b.key(EditKey::Left);
                } else if (w == "right") {
                    b.key(EditKey::Right);
                } else if (w == "backspace") {
                    b.key(EditKey::Backspace);
                } else if (w == "enter") {
                    b.key(EditKey::Enter);
                }
            }
            ASSERT_TRUE(b.editor.undo());
            std::string now = marked(b.editor);
            now.erase(now.find('|'), 1);
            EXPECT_EQ(c.afterOneUndo, now);
        }
    }
}

TEST(TextEditor, AProgramsLoadAndClearAreStepsThatKeepTheOldText) {
    for (const EditConventions& conv : kBoth) {
        Box b(conv);
        b.type(u"lista");
        // A file read in parts: the first part replaces the text, the others
        // follow; one step.
        b.editor.setText("uno\r\n");
        std::string part = "dos\r\n";
        b.editor.appendPart(part);
        EXPECT_EQ("dos\r\n", part);
        EXPECT_EQ("uno\r\ndos\r\n", b.editor.buffer().str());
        b.editor.setText("");  // "Limpiar"
        ASSERT_TRUE(b.editor.undo());
        EXPECT_EQ("uno\r\ndos\r\n", b.editor.buffer().str());
        ASSERT_TRUE(b.editor.undo());
        EXPECT_EQ("lista|", marked(b.editor));
        ASSERT_TRUE(b.editor.redo());
        EXPECT_EQ("uno\r\ndos\r\n", b.editor.buffer().str());

        // Undone while the file still arrives: the rest joins what the redo
        // brings back, and the text shown stays as it was.
        b.editor.setText("a\r\n");
        b.editor.undo();
        b.editor.appendPart(part);
        EXPECT_EQ("uno\r\ndos\r\n", b.editor.buffer().str());
        b.editor.redo();
        EXPECT_EQ("a\r\ndos\r\n", b.editor.buffer().str());

        // Typing during a load is a step of its own; the parts after it
        // join the text without a step.
        b.editor.setText("x\r\n");
        b.editor.select(1, 1);
        b.type(u"y");
        b.editor.appendPart(part);
        b.editor.undo();
        EXPECT_EQ("x\r\ndos\r\n", b.editor.buffer().str());
        b.editor.undo();
        EXPECT_EQ("a\r\ndos\r\n", b.editor.buffer().str());
    }
}

TEST(TextEditor, AWholeLargeTextDeletedIsUndoneWithoutLoss) {
    for (const EditConventions& conv : kBoth) {
        Box b(conv);
        std::string big;
        for (int i = 0; big.size() < 3 * TextBuffer::kPiece; ++i) big += "linea " + std::to_string(i) + "\r\n";
        b.editor.setText(big);
        b.key(EditKey::A, false, true);
        b.type(u"z");
        EXPECT_EQ("z", b.editor.buffer().str());
        b.editor.undo();
        EXPECT_TRUE(b.editor.buffer().equals(big));
        EXPECT_EQ(b.editor.buffer().units(), b.editor.caret());
        b.editor.redo();
        EXPECT_EQ("z", b.editor.buffer().str());
    }
}

TEST(TextEditor, ClicksSelectACaretAWordOrALineAndDraggingExtendsByThem) {
    const auto dct = std::chrono::milliseconds(400);
    for (const EditConventions& conv : kBoth) {
        SCOPED_TRACE(conv.lineBreakUnits);
        const Marked at = parse("uno |dos tres\ncuatro", conv.lineBreakUnits);
        const std::size_t line2 = parse("uno dos tres\ncua|tro", conv.lineBreakUnits).caret;
        Box b(conv, "uno dos tres\ncuatro");
        b.editor.press(at.caret + 1, false, 1, dct);
        EXPECT_EQ("uno d|os tres\ncuatro", marked(b.editor));
        b.editor.press(at.caret + 1, false, 2, dct);
        EXPECT_EQ("uno ^dos| tres\ncuatro", marked(b.editor));
        b.editor.dragTo(at.caret + 6);  // into "tres": by words
        EXPECT_EQ("uno ^dos tres|\ncuatro", marked(b.editor));
        b.editor.dragTo(1);  // back into "uno": from the first word's end
        EXPECT_EQ("|uno dos^ tres\ncuatro", marked(b.editor));
        b.editor.dragTo(at.caret + 1);
        b.clock.advance(std::chrono::milliseconds(200));
        b.editor.press(at.caret + 2, false, 1, dct);  // the third click: the line
        EXPECT_EQ("^uno dos tres\n|cuatro", marked(b.editor));
        b.editor.dragTo(line2);
        EXPECT_EQ("^uno dos tres\ncuatro|", marked(b.editor));
        // Too late, or on another line, a third press is a click.
        b.editor.press(1, false, 2, dct);
        b.clock.advance(dct + std::chrono::milliseconds(1));
        b.editor.press(1, false, 1, dct);
        b.editor.release(1, false);  // inside the word: a click once released
        EXPECT_EQ("u|no dos tres\ncuatro", marked(b.editor));
        b.editor.press(1, false, 2, dct);
        b.editor.press(line2, false, 1, dct);
        EXPECT_EQ("uno dos tres\ncua|tro", marked(b.editor));
        b.editor.press(1, true, 1, dct);  // Shift+click extends
        EXPECT_EQ("u|no dos tres\ncua^tro", marked(b.editor));
        b.editor.dragTo(2);
        EXPECT_EQ("un|o dos tres\ncua^tro", marked(b.editor));
    }
}

// A press inside the selection and a release elsewhere drops the selected
// text there: moved, or copied with Ctrl, in one undo step.
TEST(TextEditor, DraggingTheSelectionMovesOrCopiesIt) {
    const auto dct = std::chrono::milliseconds(400);
    struct Case {
        const char* start;
        const char* drop;  // "|" where the mouse is released
        bool ctrl;
        const char* want;
    } cases[] = {
        {"a^bc|d\nef", "abcd\ne|f", false, "ad\ne^bc|f"},       // forward, over a line break
        {"ab\nc^de|f", "a|b\ncdef", false, "a^de|b\ncf"},       // backward
        {"a^b\nc|d", "ab\ncd|", false, "ad^b\nc|"},             // a line break moved along
        {"a^bc|d\nef", "abcd\nef|", true, "abcd\nef^bc|"},      // copied with Ctrl
        {"|ab^cd", "abc|d", true, "abc^ab|d"},                   // copied past its end
        {"a^bcd|e", "ab|cde", false, "a^bcd|e"},                 // dropped inside itself
        {"a^bcd|e", "abcd|e", true, "a^bcd|e"},                  // at its own end
    };
    for (const EditConventions& conv : kBoth) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(conv.lineBreakUnits) + " " + c.start + " -> " + c.drop);
            Box b(conv, c.start);
            const Marked start = parse(c.start, conv.lineBreakUnits);
            const std::size_t to = parse(c.drop, conv.lineBreakUnits).caret;
            b.editor.press(std::min(start.anchor, start.caret), false, 1, dct);
            EXPECT_EQ(c.start, marked(b.editor));  // the selection stays while it is held
            b.editor.dragTo(to);
            EXPECT_EQ(to, b.editor.dropTarget());
            b.editor.release(to, c.ctrl);
            EXPECT_EQ(c.want, marked(b.editor));
            EXPECT_EQ(SIZE_MAX, b.editor.dropTarget());
            if (std::string(c.want) == c.start) {
                EXPECT_FALSE(b.editor.canUndo());
                continue;
            }
            EXPECT_TRUE(b.editor.undo());
            EXPECT_EQ(c.start, marked(b.editor));
            EXPECT_FALSE(b.editor.canUndo());
            EXPECT_TRUE(b.editor.redo());
            EXPECT_EQ(c.want, marked(b.editor));
        }
        // Released where it was pressed: a click.
        Box b(conv, "a^bcd|e");
        b.editor.press(2, false, 1, dct);
        b.editor.release(2, false);
        EXPECT_EQ("ab|cde", marked(b.editor));
        // Read-only, a press in the selection is a click at once.
        Box r(conv, "a^bcd|e");
        r.editor.setReadOnly(true);
        r.editor.press(2, false, 1, dct);
        EXPECT_EQ("ab|cde", marked(r.editor));
    }
}

TEST(TextEditor, ReadOnlyMovesAndCopiesButNeverEdits) {
    Box b(EditConventions::x11(), "a^b|c");
    b.editor.setReadOnly(true);
    for (EditKey k : {EditKey::Backspace, EditKey::Delete, EditKey::Enter}) b.key(k);
    b.editor.type(u"x");
    b.editor.paste(u"x");
    EXPECT_EQ(KeyResult::Nothing, b.key(EditKey::V, false, true).then);
    EXPECT_EQ(KeyResult::Nothing, b.key(EditKey::X, false, true).then);
    EXPECT_EQ(KeyResult::Copy, b.key(EditKey::C, false, true).then);
    EXPECT_EQ("a^b|c", marked(b.editor));
    b.key(EditKey::End);
    EXPECT_EQ("abc|", marked(b.editor));
    // The program's own texts (a help line set on every move) keep no steps.
    b.editor.setText("otro");
    EXPECT_FALSE(b.editor.canUndo());
}

TEST(TextEditor, AViewIsToldWhetherItShowsTheTextOrNeedsTheLastChangeOrAll) {
    Box b(EditConventions::windows(), "ab|");
    b.editor.markShown();
    EXPECT_EQ(TextShown::Current, b.editor.shown());
    std::string part = "c";
    b.editor.appendPart(part);
    EXPECT_EQ(TextShown::OneBehind, b.editor.shown());
    b.type(u"d");
    EXPECT_EQ(TextShown::Stale, b.editor.shown());
    // Each change tells where it was, in units, for a view and a screen reader.
    const auto span = [&] {
        const TextSpan& s = b.editor.lastChange();
        return std::to_string(s.pos) + " " + std::to_string(s.removed) + " " + std::to_string(s.inserted);
    };
    EXPECT_EQ("2 0 1", span());
    b.editor.undo();
    EXPECT_EQ("2 1 0", span());
    b.editor.redo();
    b.editor.markShown();
    b.key(EditKey::Left);  // a move is not a change of the text
    EXPECT_EQ(TextShown::Current, b.editor.shown());
    // A system box's own edit is shown already; a refused one is shown again.
    EXPECT_TRUE(b.editor.applyShown({0, 1, "x"}));
    EXPECT_EQ(TextShown::Current, b.editor.shown());
    EXPECT_EQ("xb|dc", marked(b.editor));
    EXPECT_FALSE(b.editor.applyShown({9, 1, "x"}));
    b.editor.showAgain();
    EXPECT_EQ(TextShown::Stale, b.editor.shown());
}

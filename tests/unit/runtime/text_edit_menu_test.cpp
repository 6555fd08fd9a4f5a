// The text box's edit menu: its items, when each can be chosen, what each
// does, and the order of a cut's steps.
#include <gtest/gtest.h>

#include <string>

#include "columns.h"
#include "note_clipboard.h"
#include "runtime/clock.h"
#include "runtime/text_edit_menu.h"

using namespace gt;
using gt::test::Columns;
using gt::test::NoteClipboard;

namespace {

// A box holding `text` ("\n" between lines) with `anchor`..`caret` selected.
struct Box {
    Box(const std::string& text, std::size_t anchor, std::size_t caret, EditConventions c = EditConventions::x11())
        : editor(c, clock) {
        std::string crlf;
        for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        editor.assignShown(crlf);
        editor.select(anchor, caret);
        clipboard.watched = &editor;
    }
    std::string text() const { return editor.buffer().str(); }
    std::string enabled(bool clipboardHasText) const {
        std::string on;
        for (const EditMenuEntry& e : editMenu(editor, clipboardHasText)) on += e.enabled ? '1' : '0';
        return on;
    }
    VirtualClock clock;
    TextEditor editor;
    NoteClipboard clipboard;
};

}  // namespace

TEST(EditMenu, TheSevenItemsInTheirOrderWithTheirAccessKeys) {
    Box b("", 0, 0);
    const EditMenu menu = editMenu(b.editor, false);
    const char16_t* labels[] = {u"&Deshacer", u"&Rehacer", u"Cor&tar", u"&Copiar",
                                u"&Pegar",    u"&Eliminar", u"Seleccionar &todo"};
    std::string separators;
    for (std::size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(static_cast<EditMenuItem>(i), menu[i].item);
        EXPECT_EQ(labels[i], menu[i].label);
        separators += menu[i].separatorBefore ? '-' : '.';
    }
    EXPECT_EQ("..-...-", separators);  // undo and redo | the clipboard | select all
}

TEST(EditMenu, WhatCanBeChosenFollowsTheSelectionTheStepsTheClipboardAndReadOnly) {
    // Undo, Redo, Cut, Copy, Paste, Delete, Select all.
    const struct {
        const char* why;
        std::size_t anchor, caret;
        bool edited, undone, readOnly, clipboardHasText;
        const char* enabled;
    } cases[] = {
        {"a caret only", 2, 2, false, false, false, false, "0000001"},
        {"a selection", 1, 3, false, false, false, false, "0011011"},
        {"text to paste", 2, 2, false, false, false, true, "0000101"},
        {"after an edit", 2, 2, true, false, false, false, "1000001"},
        {"after its undo", 2, 2, true, true, false, false, "0100001"},
        {"read-only, selected, clipboard full", 1, 3, false, false, true, true, "0001001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Box b("abcd", c.anchor, c.caret);
        if (c.edited) b.editor.type(u"x");
        if (c.undone) b.editor.undo();
        b.editor.setReadOnly(c.readOnly);
        EXPECT_EQ(c.enabled, b.enabled(c.clipboardHasText));
    }
    Box empty("", 0, 0);
    EXPECT_EQ("0000100", empty.enabled(true));  // nothing to select in an empty box
}

TEST(EditMenu, EachItemDoesWhatItSays) {
    const struct {
        EditMenuItem item;
        const char* after;  // the text
        std::size_t anchor, caret;
        const char16_t* clipboard;  // after it (it held "XY")
    } cases[] = {
        {EditMenuItem::Cut, "ad", 1, 1, u"b\nc"},  // with the box's line break
        {EditMenuItem::Copy, "ab\r\ncd", 1, 4, u"b\nc"},
        {EditMenuItem::Paste, "aXYd", 3, 3, u"XY"},  // over the selection
        {EditMenuItem::Delete, "ad", 1, 1, u"XY"},
        {EditMenuItem::SelectAll, "ab\r\ncd", 0, 5, u"XY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        Box b("ab\ncd", 1, 4);
        b.clipboard.held = u"XY";
        runEditMenuItem(c.item, b.editor, b.clipboard);
        EXPECT_EQ(c.after, b.text());
        EXPECT_EQ(c.anchor, b.editor.anchor());
        EXPECT_EQ(c.caret, b.editor.caret());
        EXPECT_EQ(c.clipboard, b.clipboard.held);
    }
    Box w("ab\ncd", 1, 5, EditConventions::windows());  // CR LF counts two there
    runEditMenuItem(EditMenuItem::Copy, w.editor, w.clipboard);
    EXPECT_EQ(u"b\r\nc", w.clipboard.held);
}

TEST(EditMenu, UndoAndRedoStepThroughTheEdits) {
    Box b("ab", 2, 2);
    b.editor.type(u"c");
    runEditMenuItem(EditMenuItem::Undo, b.editor, b.clipboard);
    EXPECT_EQ("ab", b.text());
    runEditMenuItem(EditMenuItem::Redo, b.editor, b.clipboard);
    EXPECT_EQ("abc", b.text());
}

TEST(EditMenu, AnItemThatCannotBeChosenNowDoesNothing) {
    // Read-only: nothing is cut, pasted or deleted, and a cut leaves the
    // clipboard alone; with nothing selected, nothing is copied.
    for (EditMenuItem item : {EditMenuItem::Cut, EditMenuItem::Paste, EditMenuItem::Delete}) {
        Box b("abcd", 1, 3);
        b.editor.setReadOnly(true);
        b.clipboard.held = u"XY";
        runEditMenuItem(item, b.editor, b.clipboard);
        EXPECT_EQ("abcd", b.text());
        EXPECT_EQ(0, b.clipboard.sets);
    }
    Box b("abcd", 2, 2);
    const std::uint64_t version = b.editor.version();
    runEditMenuItem(EditMenuItem::Copy, b.editor, b.clipboard);
    runEditMenuItem(EditMenuItem::Cut, b.editor, b.clipboard);
    EXPECT_EQ(0, b.clipboard.sets);
    runEditMenuItem(EditMenuItem::Paste, b.editor, b.clipboard);  // an empty clipboard
    EXPECT_EQ(version, b.editor.version());
}

// A screen reader reads the clipboard back when it hears of the removal:
// the text must be there before the selection goes.
TEST(EditMenu, ACutPutsTheTextOnTheClipboardBeforeItErasesTheSelection) {
    Columns layout;
    const struct {
        const char* how;
        bool menu;
        KeyStroke key;
    } cuts[] = {
        {"Cortar", true, {EditKey::X}},
        {"Ctrl+X", false, {EditKey::X, false, true}},
        {"Shift+Delete", false, {EditKey::Delete, true, false}},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.how);
        Box b("abcd", 1, 3);
        const std::uint64_t before = b.editor.version();
        if (c.menu) runEditMenuItem(EditMenuItem::Cut, b.editor, b.clipboard);
        else EXPECT_EQ(KeyResult::Cut, pressKey(b.editor, c.key, layout, b.clipboard).then);
        EXPECT_EQ(u"bc", b.clipboard.held);
        EXPECT_EQ(before, b.clipboard.versionWhenSet);  // set while the text was whole
        EXPECT_EQ("ad", b.text());
        EXPECT_EQ(before + 1, b.editor.version());      // one change: told as a part
    }
}

TEST(EditMenu, TheKeysCopyAndPasteThroughTheClipboard) {
    Columns layout;
    Box b("abcd", 1, 3);
    pressKey(b.editor, {EditKey::C, false, true}, layout, b.clipboard);
    EXPECT_EQ(u"bc", b.clipboard.held);
    b.editor.select(4, 4);
    pressKey(b.editor, {EditKey::Insert, true, false}, layout, b.clipboard);  // Shift+Insert
    EXPECT_EQ("abcdbc", b.text());
    EXPECT_TRUE(b.editor.canUndo());
    b.editor.undo();  // the paste is one step
    EXPECT_EQ("abcd", b.text());
}

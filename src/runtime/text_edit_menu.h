// The text box's edit menu and its clipboard steps, shared by both front
// ends: the seven items in their order, when each can be chosen, and what
// each does to the editor. A view shows the items, tells which one was
// chosen and runs it inside its input step, so that the change is told to
// screen readers like any other; the clipboard is the view's.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/text_editor.h"

namespace gt {

// The system's clipboard, as a view reaches it.
class EditClipboard {
public:
    virtual ~EditClipboard() = default;
    virtual void setText(std::u16string_view shown) = 0;
    virtual std::u16string text() = 0;  // empty when it holds no text
};

enum class EditMenuItem { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };

struct EditMenuEntry {
    EditMenuItem item;
    std::u16string_view label;  // '&' before the access key
    bool enabled;
    bool separatorBefore;
};

using EditMenu = std::array<EditMenuEntry, 7>;

// The menu as it stands for `e`; `clipboardHasText`: whether Pegar has
// anything to paste.
EditMenu editMenu(const TextEditor& e, bool clipboardHasText);

// Runs a chosen item on the editor. An item that cannot be chosen now does
// nothing.
void runEditMenuItem(EditMenuItem item, TextEditor& e, EditClipboard& clipboard);

// Whether the view keeps where it is after the item, rather than scrolling
// to the caret: selecting everything leaves the view where it was.
inline bool keepsView(EditMenuItem item) { return item == EditMenuItem::SelectAll; }
inline bool keepsView(const KeyStroke& k) { return k.key == EditKey::A && k.ctrl; }

// A key, with its clipboard steps done: a cut puts the text on the
// clipboard before it erases the selection. The view moves the focus when
// the result says so.
KeyResult pressKey(TextEditor& e, const KeyStroke& k, const EditLayout& layout, EditClipboard& clipboard);

}  // namespace gt

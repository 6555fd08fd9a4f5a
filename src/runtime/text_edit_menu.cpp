#include "runtime/text_edit_menu.h"

namespace gt {

namespace {

bool canErase(const TextEditor& e) { return !e.selection().empty() && !e.readOnly(); }

// The text on the clipboard first, then the selection erased: a screen
// reader reading the clipboard back on the removal tells a cut.
void cut(TextEditor& e, EditClipboard& clipboard, const std::u16string& text) {
    clipboard.setText(text);
    e.eraseSelection();
}

}  // namespace

EditMenu editMenu(const TextEditor& e, bool clipboardHasText) {
    const bool selected = !e.selection().empty();
    return {{
        {EditMenuItem::Undo, u"&Deshacer", e.canUndo(), false},
        {EditMenuItem::Redo, u"&Rehacer", e.canRedo(), false},
        {EditMenuItem::Cut, u"Cor&tar", canErase(e), true},
        {EditMenuItem::Copy, u"&Copiar", selected, false},
        {EditMenuItem::Paste, u"&Pegar", !e.readOnly() && clipboardHasText, false},
        {EditMenuItem::Delete, u"&Eliminar", canErase(e), false},
        {EditMenuItem::SelectAll, u"Seleccionar &todo", e.buffer().units() > 0, true},
    }};
}

void runEditMenuItem(EditMenuItem item, TextEditor& e, EditClipboard& clipboard) {
    switch (item) {
    case EditMenuItem::Undo: e.undo(); break;
    case EditMenuItem::Redo: e.redo(); break;
    case EditMenuItem::Cut:
        if (canErase(e)) cut(e, clipboard, e.clipboardText());
        break;
    case EditMenuItem::Copy:
        if (!e.selection().empty()) clipboard.setText(e.clipboardText());
        break;
    case EditMenuItem::Paste:
        if (!e.readOnly()) e.paste(clipboard.text());
        break;
    case EditMenuItem::Delete: e.eraseSelection(); break;
    case EditMenuItem::SelectAll: e.select(0, e.buffer().units()); break;
    }
}

KeyResult pressKey(TextEditor& e, const KeyStroke& k, const EditLayout& layout, EditClipboard& clipboard) {
    KeyResult r = e.key(k, layout);
    switch (r.then) {
    case KeyResult::Copy: clipboard.setText(r.copied); break;
    case KeyResult::Cut: cut(e, clipboard, r.copied); break;
    case KeyResult::Paste: e.paste(clipboard.text()); break;
    default: break;
    }
    return r;
}

}  // namespace gt

// The editing model of a multi-line text box, shared by both front ends: the
// text, the selection and caret, what every movement and editing key, the
// mouse and the clipboard do to them, undo and redo of many steps, and which
// change of the text a view has not shown yet. A view only draws the lines
// in sight, measures them with its font and forwards the user's input here.
//
// Positions are the buffer's units (see TextBuffer). Where the platforms'
// own text boxes differ, EditConventions says which way this box goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clock.h"
#include "runtime/edit_conventions.h"
#include "runtime/text_buffer.h"
#include "runtime/text_caret.h"

namespace gt {

enum class EditKey {
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Backspace,
    Delete,
    Enter,
    Tab,
    Insert,
    A,
    C,
    V,
    X,
    Y,
    Z,  // with Ctrl
};

struct KeyStroke {
    EditKey key;
    bool shift = false;
    bool ctrl = false;
};

// What follows a key: put text on the clipboard, put it there and erase
// the selection (in that order), read the clipboard and paste it, or move
// the focus out of the box. pressKey (text_edit_menu.h) does the clipboard
// steps; the view moves the focus.
struct KeyResult {
    enum Then { Nothing, Copy, Cut, Paste, FocusNext, FocusPrevious };
    bool handled = true;  // false: the key is not the box's (the view passes it on)
    Then then = Nothing;
    std::u16string copied;  // for Copy and Cut: the selection as shown
};

// What a view measures for the editor: widths of shown line parts (in
// LineMeasure) and how many lines fit in it.
class EditLayout : public LineMeasure {
public:
    virtual long long pageLines() const = 0;
};

// How the last changes stand against what the view shows.
enum class TextShown {
    Current,    // everything is shown
    OneBehind,  // all but the latest change: that change alone can be applied
    Stale,      // show the whole text again
};

class TextEditor {
public:
    // Typing merges into one undo step until a pause this long.
    static constexpr Duration kTypingPause = std::chrono::milliseconds(1000);

    TextEditor(EditConventions conventions, const Clock& clock);

    const TextBuffer& buffer() const { return text_; }
    const EditConventions& conventions() const { return conv_; }
    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const { return readOnly_; }

    std::size_t caret() const { return sel_.caret; }
    std::size_t anchor() const { return sel_.anchor; }
    const TextSelection& selection() const { return sel_; }
    // The selection as shown (symbols for lone CR, LF and NUL; `lineBreak`
    // for a line break), as it goes to the clipboard.
    std::u16string selectedText(std::u16string_view lineBreak) const;
    // The selection with this box's line break, as it goes to the clipboard.
    std::u16string clipboardText() const { return selectedText(lineBreak()); }

    // ---- the user
    // Selects as the user does (ends a run of typing); positions are
    // clamped to the text and moved out of a line break.
    void select(std::size_t anchor, std::size_t caret);
    KeyResult key(const KeyStroke& k, const EditLayout& layout);
    // Typed text or an input method's commit: merges with typing before it.
    void type(std::u16string_view shown);
    // A paste, a drop or an assistive tool's edit: a step of its own.
    void paste(std::u16string_view shown);
    void replace(std::size_t from, std::size_t to, std::u16string_view shown);
    void eraseSelection();
    bool undo();
    bool redo();
    bool canUndo() const { return !readOnly_ && done_ > 0; }
    bool canRedo() const { return !readOnly_ && done_ < steps_.size(); }

    // The mouse. `clicks` is 2 for the platform's double-click; a press
    // soon after one, on the same line, is a triple-click (the line).
    // Dragging extends by what the press selected: characters, words or
    // lines.
    //
    // A press inside the selection may start dragging it: the selection
    // stays until the release, which places the caret as a click does when
    // the mouse never left the press's place, and otherwise drops the
    // selected text there: moved (copied with Ctrl), one undo step, the
    // dropped text selected. A drop inside the selection changes nothing.
    void press(std::size_t pos, bool shift, int clicks, Duration doubleClickTime);
    void dragTo(std::size_t pos);
    void release(std::size_t pos, bool ctrl);
    void cancelDrop() {  // the view lost the mouse: nothing lands
        if (unit_ == Unit::Drop) unit_ = Unit::Chars;
        dropMoved_ = false;
    }
    // Where a dragged selection would land (for the view to show a caret
    // there); SIZE_MAX when no selection is being dragged.
    std::size_t dropTarget() const { return unit_ == Unit::Drop && dropMoved_ ? dropAt_ : SIZE_MAX; }

    // ---- the program
    // The whole text replaced: one undo step, which keeps the old text
    // (moved, not copied). Parts appended after it (a file read in parts)
    // belong to it: undoing it brings back the text from before it, and
    // redoing it the whole file. A read-only box keeps no steps.
    void setText(std::string_view text);
    void appendPart(std::string_view utf8);
    // A change made by a widget that keeps its own undo (the system's
    // text boxes): applied as it comes and taken as shown.
    bool applyShown(const TextChange& c);
    void assignShown(std::string_view utf8);

    // ---- what the view shows
    std::uint64_t version() const { return version_; }
    const TextSpan& lastChange() const { return last_; }
    TextShown shown() const;
    void markShown() {
        shown_ = version_;
        showAgain_ = false;
    }
    // The view shows something else than the text (an edit refused): it
    // shows the whole text again.
    void showAgain() { showAgain_ = true; }

private:
    struct Step {
        enum Kind { Typing, Backspace, Delete, Other, Whole } kind = Other;
        std::size_t pos = 0;
        std::string removed, inserted;  // a part
        TextBuffer other;               // Whole: the text that is not shown
        TextSelection before, after;
    };
    std::size_t units(std::string_view s) const { return TextBuffer::unitsOf(s, conv_.lineBreakUnits); }
    TextCaret caretRules() const { return TextCaret(text_); }
    std::size_t snap(std::size_t pos) const;
    void moveTo(std::size_t pos, bool extend);
    void vertical(long long lines, bool extend, const EditLayout& layout);
    // A user's change; merges into the last step when `kind` allows it.
    // `after`: the selection the change leaves (else the caret after it).
    bool edit(TextChange c, Step::Kind kind, const TextSelection* after = nullptr);
    void drop(std::size_t pos, bool copy);
    bool mergeable(const TextChange& c, Step::Kind kind) const;
    void record(Step s);
    void apply(Step& s, bool forward);  // redoes it, or undoes it
    void changed(std::size_t pos, std::size_t removed, std::size_t inserted) {
        ++version_;
        last_ = {pos, removed, inserted};
    }
    void eraseBy(bool forward, bool word);
    std::u16string_view lineBreak() const { return conv_.lineBreakUnits == 2 ? u"\r\n" : u"\n"; }

    EditConventions conv_;
    const Clock& clock_;
    TextBuffer text_;
    TextSelection sel_;
    bool readOnly_ = false;
    std::vector<Step> steps_;
    std::size_t done_ = 0;         // steps_[0, done_) are done, the rest undone
    std::size_t load_ = SIZE_MAX;  // the step of the last setText, while it is kept
    bool open_ = false;            // the last step may take more typing
    TimePoint lastEdit_{};
    int goalX_ = -1;  // where up and down aim, while pressed in a row
    // The mouse: what the press selected, which a drag extends.
    // Drop: the press was inside the selection, which may be dragged.
    enum class Unit { Chars, Words, Lines, Drop } unit_ = Unit::Chars;
    std::size_t dropAt_ = 0;
    bool dropMoved_ = false;
    std::size_t pressLo_ = 0, pressHi_ = 0;
    bool doubled_ = false;  // the last press was a double-click
    TimePoint doubleAt_{};
    std::size_t doubleLine_ = 0;
    std::uint64_t version_ = 0, shown_ = 0;
    TextSpan last_;
    bool showAgain_ = false;
};

}  // namespace gt

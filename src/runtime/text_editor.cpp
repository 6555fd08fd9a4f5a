#include "runtime/text_editor.h"

#include <algorithm>
#include <utility>

#include "runtime/text_display.h"

namespace gt {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

KeyResult notTaken() {
    KeyResult r;
    r.handled = false;
    return r;
}

}  // namespace

TextEditor::TextEditor(EditConventions conventions, const Clock& clock)
    : conv_(conventions), clock_(clock), text_(conventions.lineBreakUnits) {}

std::u16string TextEditor::selectedText(std::u16string_view lineBreak) const {
    if (sel_.empty()) return {};
    return display::toDisplay(text_.slice(sel_.lo(), sel_.hi() - sel_.lo()), lineBreak);
}

std::size_t TextEditor::snap(std::size_t pos) const {
    pos = std::min(pos, text_.units());
    return std::min(pos, caretRules().end(pos));
}

TextShown TextEditor::shown() const {
    if (showAgain_) return TextShown::Stale;
    if (shown_ == version_) return TextShown::Current;
    return shown_ + 1 == version_ ? TextShown::OneBehind : TextShown::Stale;
}

// ------------------------------------------------------------ the selection

void TextEditor::select(std::size_t anchor, std::size_t caret) {
    sel_ = {snap(anchor), snap(caret)};
    open_ = false;
    goalX_ = -1;
    unit_ = Unit::Chars;
}

void TextEditor::moveTo(std::size_t pos, bool extend) {
    sel_.caret = snap(pos);
    if (!extend) sel_.anchor = sel_.caret;
    open_ = false;
}

void TextEditor::vertical(long long lines, bool extend, const EditLayout& layout) {
    const TextCaret rules = caretRules();
    if (goalX_ < 0) goalX_ = rules.xOf(sel_.caret, layout);
    moveTo(rules.vertical(sel_.caret, lines, goalX_, layout), extend);
}

// ------------------------------------------------------------ keys

KeyResult TextEditor::key(const KeyStroke& k, const EditLayout& layout) {
    const TextCaret rules = caretRules();
    const bool shift = k.shift, ctrl = k.ctrl;
    KeyResult r;
    if (k.key != EditKey::Up && k.key != EditKey::Down && k.key != EditKey::PageUp && k.key != EditKey::PageDown)
        goalX_ = -1;
    const long long page = std::max(1LL, layout.pageLines());
    auto copy = [&] {
        if (sel_.empty()) return;
        r.then = KeyResult::Copy;
        r.copied = clipboardText();
    };
    // The selection goes to the clipboard before it is erased
    // (pressKey): a screen reader that finds the removed text on the
    // clipboard tells a cut, not a deletion.
    auto cut = [&] {
        if (sel_.empty() || readOnly_) return;
        r.then = KeyResult::Cut;
        r.copied = clipboardText();
    };
    switch (k.key) {
    case EditKey::Left:
        if (!shift && !ctrl && !sel_.empty()) moveTo(sel_.lo(), false);
        else moveTo(rules.left(sel_.caret, ctrl), shift);
        break;
    case EditKey::Right:
        if (!shift && !ctrl && !sel_.empty()) moveTo(sel_.hi(), false);
        else moveTo(rules.right(sel_.caret, ctrl), shift);
        break;
    case EditKey::Up: vertical(-1, shift, layout); break;
    case EditKey::Down: vertical(1, shift, layout); break;
    case EditKey::PageUp: vertical(-page, shift, layout); break;
    case EditKey::PageDown: vertical(page, shift, layout); break;
    case EditKey::Home: moveTo(ctrl ? 0 : rules.home(sel_.caret), shift); break;
    case EditKey::End: moveTo(ctrl ? text_.units() : rules.end(sel_.caret), shift); break;
    case EditKey::Backspace: eraseBy(false, ctrl); break;
    case EditKey::Delete:
        if (shift && !ctrl) cut();
        else eraseBy(true, ctrl);
        break;
    case EditKey::Enter: type(u"\n"); break;
    case EditKey::Tab:
        // Where Tab does not type a tab, it moves the focus on (back with Shift).
        if (!readOnly_ && !shift && ctrl != conv_.tabTypes) type(u"\t");
        else r.then = shift ? KeyResult::FocusPrevious : KeyResult::FocusNext;
        break;
    case EditKey::Insert:
        if (ctrl && !shift) copy();
        else if (shift && !ctrl && !readOnly_) r.then = KeyResult::Paste;
        else r.handled = false;
        break;
    case EditKey::A:
        if (!ctrl) return notTaken();
        sel_ = {0, text_.units()};
        open_ = false;
        break;
    case EditKey::C:
        if (!ctrl) return notTaken();
        copy();
        break;
    case EditKey::X:
        if (!ctrl) return notTaken();
        cut();
        break;
    case EditKey::V:
        if (!ctrl) return notTaken();
        if (!readOnly_) r.then = KeyResult::Paste;
        break;
    case EditKey::Y:
        if (!ctrl) return notTaken();
        redo();
        break;
    case EditKey::Z:
        if (!ctrl) return notTaken();
        if (shift) redo();
        else undo();
        break;
    }
    return r;
}

// ------------------------------------------------------------ editing

void TextEditor::type(std::u16string_view shown) {
    if (shown.empty()) return;
    edit(caretRules().typed(sel_, shown), Step::Typing);
}

void TextEditor::paste(std::u16string_view shown) {
    if (shown.empty()) return;
    edit(caretRules().typed(sel_, shown), Step::Other);
}

void TextEditor::replace(std::size_t from, std::size_t to, std::u16string_view shown) {
    from = std::min(from, text_.units());
    to = std::clamp(to, from, text_.units());
    TextChange c;
    c.pos = from;
    c.removed = to - from;
    c.inserted = display::fromDisplay(shown);
    edit(std::move(c), Step::Other);
}

void TextEditor::eraseSelection() {
    if (!sel_.empty()) edit(caretRules().erased(sel_, false), Step::Other);
}

void TextEditor::eraseBy(bool forward, bool word) {
    if (!sel_.empty()) {
        eraseSelection();
        return;
    }
    const TextCaret rules = caretRules();
    const std::size_t at = sel_.caret;
    TextChange c;
    if (word) {
        c.pos = forward ? at : rules.left(at, true);
        c.removed = (forward ? rules.right(at, true) : at) - c.pos;
        edit(std::move(c), Step::Other);
    } else {
        edit(rules.erased(sel_, forward), forward ? Step::Delete : Step::Backspace);
    }
}

bool TextEditor::mergeable(const TextChange& c, Step::Kind kind) const {
    if (!open_ || done_ == 0 || done_ != steps_.size()) return false;
    const Step& s = steps_[done_ - 1];
    if (s.kind != kind || clock_.now() - lastEdit_ >= kTypingPause) return false;
    switch (kind) {
    case Step::Typing:
        // A word typed after a space starts a step of its own.
        return c.removed == 0 && c.pos == s.pos + units(s.inserted) && !s.inserted.empty() &&
               !(blank(s.inserted.back()) && !c.inserted.empty() && !blank(c.inserted.front()));
    case Step::Backspace: return c.inserted.empty() && c.pos + c.removed == s.pos;
    case Step::Delete: return c.inserted.empty() && c.pos == s.pos;
    default: return false;
    }
}

bool TextEditor::edit(TextChange c, Step::Kind kind, const TextSelection* after) {
    if (readOnly_ || (c.removed == 0 && c.inserted.empty())) return false;
    const bool merge = mergeable(c, kind);
    Step s;
    s.kind = kind;
    s.pos = c.pos;
    s.before = sel_;
    if (c.pos == 0 && c.removed == text_.units() && c.removed >= TextBuffer::kPiece) {
        // The whole of a large text goes into the step as it is, not copied.
        s.kind = Step::Whole;
        s.other = std::move(text_);
        text_ = TextBuffer(conv_.lineBreakUnits);
        text_.assign(c.inserted);
    } else {
        if (c.pos > text_.units() || c.removed > text_.units() - c.pos) return false;
        s.removed = text_.slice(c.pos, c.removed);
        if (!text_.replace(c.pos, c.removed, c.inserted)) return false;
    }
    const std::size_t end = c.pos + units(c.inserted);
    sel_ = after ? *after : TextSelection{end, end};
    s.after = sel_;
    if (merge) {
        Step& last = steps_[done_ - 1];
        if (kind == Step::Typing) last.inserted += c.inserted;
        else if (kind == Step::Backspace) last.removed.insert(0, s.removed), last.pos = c.pos;
        else last.removed += s.removed;
        last.after = sel_;
    } else {
        s.inserted = std::move(c.inserted);
        record(std::move(s));
    }
    open_ = kind == Step::Typing || kind == Step::Backspace || kind == Step::Delete;
    lastEdit_ = clock_.now();
    goalX_ = -1;
    changed(c.pos, c.removed, end - c.pos);
    return true;
}

void TextEditor::record(Step s) {
    steps_.resize(done_);
    if (load_ >= done_) load_ = SIZE_MAX;
    steps_.push_back(std::move(s));
    done_ = steps_.size();
}

bool TextEditor::undo() {
    if (!canUndo()) return false;
    apply(steps_[--done_], false);
    return true;
}

bool TextEditor::redo() {
    if (!canRedo()) return false;
    apply(steps_[done_++], true);
    return true;
}

void TextEditor::apply(Step& s, bool forward) {
    const std::string& out = forward ? s.removed : s.inserted;
    const std::string& in = forward ? s.inserted : s.removed;
    TextSpan span{s.pos, units(out), units(in)};
    if (s.kind == Step::Whole) {
        std::swap(text_, s.other);
        span = {0, s.other.units(), text_.units()};
    } else {
        text_.replace(s.pos, span.removed, in);
    }
    const TextSelection& sel = forward ? s.after : s.before;
    sel_ = {snap(sel.anchor), snap(sel.caret)};
    open_ = false;
    goalX_ = -1;
    changed(span.pos, span.removed, span.inserted);
}

// ------------------------------------------------------------ the mouse

void TextEditor::press(std::size_t pos, bool shift, int clicks, Duration doubleClickTime) {
    pos = snap(pos);
    const TimePoint now = clock_.now();
    const std::size_t line = text_.lineOf(pos);
    const TextCaret rules = caretRules();
    goalX_ = -1;
    open_ = false;
    if (clicks >= 2) {
        const TextSelection w = rules.wordAt(pos);
        unit_ = Unit::Words;
        pressLo_ = w.lo();
        pressHi_ = w.hi();
        doubled_ = true;
        doubleAt_ = now;
        doubleLine_ = line;
    } else if (doubled_ && !shift && now - doubleAt_ <= doubleClickTime && line == doubleLine_) {
        unit_ = Unit::Lines;
        pressLo_ = text_.lineStart(line);
        pressHi_ = text_.lineStart(line + 1);
        doubled_ = false;
    } else if (!shift && !readOnly_ && !sel_.empty() && pos >= sel_.lo() && pos < sel_.hi()) {
        unit_ = Unit::Drop;
        doubled_ = false;
        dropAt_ = pos;
        dropMoved_ = false;
        return;
    } else {
        unit_ = Unit::Chars;
        doubled_ = false;
        moveTo(pos, shift);
        return;
    }
    sel_ = {pressLo_, pressHi_};
}

void TextEditor::dragTo(std::size_t pos) {
    pos = snap(pos);
    std::size_t lo = pos, hi = pos;
    switch (unit_) {
    case Unit::Drop:
        dropMoved_ = dropMoved_ || pos != dropAt_;
        dropAt_ = pos;
        return;
    case Unit::Chars: sel_.caret = pos; return;
    case Unit::Words: {
        const TextSelection w = caretRules().wordAt(pos);
        lo = w.lo();
        hi = w.hi();
        break;
    }
    case Unit::Lines: {
        const std::size_t line = text_.lineOf(pos);
        lo = text_.lineStart(line);
        hi = text_.lineStart(line + 1);
        break;
    }
    }
    // Backwards from the first unit, the selection ends at its end.
    if (lo < pressLo_) sel_ = {pressHi_, lo};
    else sel_ = {pressLo_, std::max(hi, pressHi_)};
}

void TextEditor::release(std::size_t pos, bool ctrl) {
    if (unit_ != Unit::Drop) return;
    unit_ = Unit::Chars;
    pos = snap(pos);
    if (!dropMoved_ && pos == dropAt_) moveTo(pos, false);  // it was a click
    else drop(pos, ctrl);
    dropMoved_ = false;
}

// The selection dropped at `pos`. A move is one change from the nearer end
// of the selection to the drop, so that undoing it is one step and the view
// is told of one stretch of text.
void TextEditor::drop(std::size_t pos, bool copy) {
    const std::size_t lo = sel_.lo(), hi = sel_.hi(), n = hi - lo;
    if (pos >= lo && pos <= hi) return;
    const std::string moved = text_.slice(lo, n);
    TextChange c;
    TextSelection after;
    if (copy) {
        c.pos = pos;
        c.inserted = moved;
        after = {pos, pos + n};
    } else if (pos > hi) {
        c.pos = lo;
        c.removed = pos - lo;
        c.inserted = text_.slice(hi, pos - hi) + moved;
        after = {pos - n, pos};
    } else {
        c.pos = pos;
        c.removed = hi - pos;
        c.inserted = moved + text_.slice(pos, lo - pos);
        after = {pos, pos + n};
    }
    edit(std::move(c), Step::Other, &after);
}

// ------------------------------------------------------------ the program

void TextEditor::setText(std::string_view text) {
    if (text_.equals(text)) return;
    const std::size_t old = text_.units();
    Step s;
    s.kind = Step::Whole;
    s.before = sel_;
    s.other = std::move(text_);
    text_ = TextBuffer(conv_.lineBreakUnits);
    text_.assign(text);
    sel_ = {};
    open_ = false;
    goalX_ = -1;
    if (readOnly_) {
        steps_.clear();
        done_ = 0;
        load_ = SIZE_MAX;
    } else {
        record(std::move(s));
        load_ = done_ - 1;
    }
    changed(0, old, text_.units());
}

void TextEditor::appendPart(std::string_view utf8) {
    if (utf8.empty()) return;
    // The load was undone while the file was still arriving: the rest
    // joins the text its redo brings back.
    if (load_ != SIZE_MAX && load_ >= done_) {
        steps_[load_].other.append(utf8);
        return;
    }
    // Nothing to record: a part goes after every step's place in the text,
    // so each step can still be undone and redone where it was.
    const std::size_t at = text_.units();
    text_.append(utf8);
    changed(at, 0, text_.units() - at);
}

bool TextEditor::applyShown(const TextChange& c) {
    if (!text_.replace(c.pos, c.removed, c.inserted)) return false;
    const std::size_t ins = units(c.inserted);
    sel_ = {snap(movedBy(sel_.anchor, c, ins)), snap(movedBy(sel_.caret, c, ins))};
    steps_.clear();
    done_ = 0;
    load_ = SIZE_MAX;
    changed(c.pos, c.removed, ins);
    markShown();
    return true;
}

void TextEditor::assignShown(std::string_view utf8) {
    const std::size_t old = text_.units();
    text_.assign(utf8);
    sel_ = {snap(sel_.anchor), snap(sel_.caret)};
    steps_.clear();
    done_ = 0;
    load_ = SIZE_MAX;
    changed(0, old, text_.units());
    markShown();
}

}  // namespace gt

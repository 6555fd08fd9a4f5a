// What a text view tells screen readers. After the user's input ran on the
// editor, and when the program changed the text behind the view: the change
// as the part that changed, or as the whole text replaced when more than one
// change came at once (the part alone would not say what the text is now),
// then where the caret is. Nothing is told when nothing moved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/text_editor.h"

namespace gt {

struct TextChangeNotice {
    enum Kind { Text, Caret } kind;
    // Text: `removed` units at `pos` became `inserted`. Caret: at `pos`.
    std::size_t pos, removed, inserted;
    static constexpr std::size_t kAll = SIZE_MAX;  // the whole text, as `removed` and `inserted`
};

// At most a change of the text and the caret's place, in that order.
struct TextChangeNotices {
    TextChangeNotice at[2]{};
    int count = 0;
    const TextChangeNotice* begin() const { return at; }
    const TextChangeNotice* end() const { return at + count; }

    // `whole`: the text replaced; `part`: the editor's last change alone.
    static TextChangeNotices of(const TextEditor& e, bool textChanged, bool whole) {
        TextChangeNotices n;
        if (whole) {
            n.at[n.count++] = {TextChangeNotice::Text, 0, TextChangeNotice::kAll, TextChangeNotice::kAll};
        } else if (textChanged) {
            const TextSpan& c = e.lastChange();
            n.at[n.count++] = {TextChangeNotice::Text, c.pos, c.removed, c.inserted};
        }
        n.at[n.count++] = {TextChangeNotice::Caret, e.caret(), 0, 0};
        return n;
    }
};

// The editor as the user's input found it; asked afterwards what to tell.
class InputMark {
public:
    explicit InputMark(const TextEditor& e) : version_(e.version()), caret_(e.caret()), anchor_(e.anchor()) {}
    bool textChanged(const TextEditor& e) const { return e.version() != version_; }
    TextChangeNotices notices(const TextEditor& e) const {
        const bool text = textChanged(e);
        if (!text && e.caret() == caret_ && e.anchor() == anchor_) return {};
        return TextChangeNotices::of(e, text, e.version() > version_ + 1);
    }

private:
    std::uint64_t version_;
    std::size_t caret_, anchor_;
};

// What a view does when the program changed the text: the whole text
// anew (measured afresh and shown from its caret) when the view cannot
// apply the change alone, and what to tell. Taking it marks the text shown.
struct TextShowing {
    bool whole = false;
    TextChangeNotices notices;

    static TextShowing take(TextEditor& e) {
        TextShowing s;
        const TextShown shown = e.shown();
        s.whole = shown == TextShown::Stale;
        if (shown != TextShown::Current) s.notices = TextChangeNotices::of(e, true, s.whole);
        e.markShown();
        return s;
    }
};

}  // namespace gt

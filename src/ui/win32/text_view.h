// The multi-line text box of the Windows front end: a window of our own that
// draws the core's TextBuffer directly, a few visible lines at a time, and
// sends each edit to the core as the change it makes. Opening, typing and
// scrolling cost time in proportion to what is shown or changed, never to
// the whole text (the system's edit box measures all of its text again on
// each change).
//
// It answers the edit box's messages that the rest of the program and
// other programs use on a text box: WM_GETTEXT, WM_SETTEXT, EM_GETSEL,
// EM_SETSEL, EM_REPLACESEL, EM_UNDO/WM_UNDO, WM_CUT/WM_COPY/WM_PASTE/
// WM_CLEAR, EM_SCROLLCARET, EM_GETLINECOUNT. Its colours come from its
// parent's WM_CTLCOLOREDIT, as an edit box's do.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

#include "runtime/text_buffer.h"
#include "runtime/text_caret.h"

namespace gt::win32 {

// A change screen readers are told of: the text (`removed` units at `pos`
// replaced by `inserted` units), or the caret or selection moved (`pos` is
// the caret).
struct A11yChange {
    enum Kind { Text, Caret } kind = Text;
    std::size_t pos = 0, removed = 0, inserted = 0;
};

class TextView {
public:
    // What the view works on, given by the window that holds it.
    struct Host {
        // The text shown (owned by the core).
        std::function<const TextBuffer*()> text;
        // A change the user made; true when the core took it (else it has
        // put its own text back and reset the view).
        std::function<bool(const TextChange&)> edit;
        // Called once a message that made a change has been handled and
        // painted, with the performance counter's value when it arrived.
        std::function<void(LONGLONG arrived)> settled;
    };

    static const wchar_t* className();
    static void registerClass(HINSTANCE instance);
    // The view of a window of this class; null for any other window.
    static TextView* of(HWND h);

    void attach(Host host);
    // The core's text was replaced as a whole: the caret to its start.
    void reset();
    // A part of the text was replaced (a file arriving in parts): the caret,
    // the selection and the first line shown stay where they were.
    void replaced(const TextChange& c);

    // For screen readers. Positions are the buffer's units (a line break is
    // two); the selection is [min(anchor, caret), max(anchor, caret)).
    const TextBuffer* buffer() const { return text(); }
    std::size_t caret() const { return sel_.caret; }
    std::size_t anchor() const { return sel_.anchor; }
    // As the user's selection (with `scroll`, the caret scrolled into view).
    void select(std::size_t anchor, std::size_t caret, bool scroll = true);
    // The character at `pos` and the position nearest a point, in client
    // coordinates.
    RECT characterRect(std::size_t pos) const;
    std::size_t positionAt(POINT p) const { return const_cast<TextView*>(this)->hit(p.x, p.y); }
    // An edit as the user makes one ("\n" or "\r\n" a line break).
    void replaceRange(std::size_t from, std::size_t to, std::u16string_view text);
    // Called after every change of the text and every move of the caret.
    void setAccessibilityNotifier(std::function<void(const A11yChange&)> fn) { notify_ = std::move(fn); }

private:
    explicit TextView(HWND h) : hwnd_(h) {}
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

    const TextBuffer* text() const { return host_.text ? host_.text() : nullptr; }
    std::size_t units() const;
    std::size_t lineCount() const;
    void paint(HDC dc, const RECT& dirty);
    struct Stretch {
        std::size_t from = 0, to = 0;  // characters of the line
        int x = 0;                     // where `from` is drawn, from the line's start
    };
    Stretch visible(HDC dc, std::u16string_view s, int left, int right) const;
    void drawLine(HDC dc, std::u16string_view s, int x, int at, int y) const;
    int width(HDC dc, std::u16string_view s) const;
    void fontChanged(HFONT font);
    int rows() const;  // whole lines that fit
    int clientWidth() const;
    void scrollTo(std::size_t top, int xoff);
    struct Bar {
        bool set = false;
        int max = 0;
        UINT page = 0;
        int pos = 0;
    };
    void updateScrollBars();
    void barsLater();
    void setBar(int bar, SCROLLINFO& si, Bar& last);
    void placeCaret();
    void showCaretLine();  // scrolls so that the caret is in view
    std::size_t hit(int x, int y);
    std::size_t snap(std::size_t pos) const;  // a position never inside a line break
    void announce(A11yChange::Kind kind, std::size_t pos, std::size_t removed = 0, std::size_t inserted = 0) const {
        if (notify_) notify_(A11yChange{kind, pos, removed, inserted});
    }
    void moveCaret(std::size_t pos, bool extend);

    void key(WPARAM vk);
    void character(wchar_t c);
    bool commit(const TextChange& c, bool undoable);
    void undo();
    void copy();
    void paste();
    void typed(std::u16string_view shown);
    std::u16string selectedText() const;

    HWND hwnd_;
    Host host_;
    std::function<void(const A11yChange&)> notify_;
    HFONT font_ = nullptr;
    int lineHeight_ = 16;
    int tabWidth_ = 64;
    int charWidth_ = 8;
    TextSelection sel_;
    TextUndo undo_;
    std::size_t top_ = 0;    // the first line shown
    std::size_t lines_ = 1;  // the text's lines when last seen
    int xoff_ = 0;           // pixels scrolled to the right
    int widest_ = 0;         // the widest line drawn so far
    int caretX_ = -1;        // where up and down aim, while they are pressed in a row
    std::size_t scale_ = 1;  // lines per scroll bar step (more than one past 2^30 lines)
    int wheel_ = 0;
    char16_t highSurrogate_ = 0;
    bool focused_ = false;
    bool dragging_ = false;
    Bar vbar_, hbar_;        // what the scroll bars were last set to
    bool barsDue_ = false;   // the scroll bars wait for a timer to catch up with the text
    bool changed_ = false;   // the message being handled made a change
    int depth_ = 0;          // messages being handled
    bool dead_ = false;      // destroyed while handling one
    unsigned resets_ = 0;
    LONGLONG arrived_ = 0;
};

}  // namespace gt::win32

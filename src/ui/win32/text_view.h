// The multi-line text box of the Windows front end: a window of our own that
// draws the core's text directly, a few visible lines at a time, and hands
// every key, click, clipboard and input-method event to the core's
// TextEditor, which holds the text, the selection and the undo. Opening,
// typing and scrolling cost time in proportion to what is shown or changed,
// never to the whole text (the system's edit box measures all of its text
// again on each change).
//
// It answers the edit box's messages that the rest of the program and
// other programs use on a text box: WM_GETTEXT, WM_SETTEXT, EM_GETSEL,
// EM_SETSEL, EM_REPLACESEL, EM_CANUNDO, EM_UNDO/WM_UNDO, WM_CUT/WM_COPY/
// WM_PASTE/WM_CLEAR, EM_SCROLLCARET, EM_GETLINECOUNT, and shows the edit
// box's menu on WM_CONTEXTMENU. Its colours come from its parent's
// WM_CTLCOLOREDIT, as an edit box's do.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/longest_line.h"
#include "runtime/text_change_notice.h"
#include "runtime/text_edit_menu.h"
#include "runtime/text_editor.h"

namespace gt::win32 {

// What a screen reader is told after each change of the text and each move
// of the caret.
using A11yChange = TextChangeNotice;

class TextView {
public:
    // What the view works on, given by the window that holds it.
    struct Host {
        // The box's editor (owned by the core); null once the box is gone.
        std::function<TextEditor*()> editor;
        // Runs the user's input on the editor as one of the program's events.
        std::function<void(const std::function<void(TextEditor&)>&)> edit;
        // Moves the focus to the next control of the window (or the one before).
        std::function<void(bool backwards)> moveFocus;
    };

    static const wchar_t* className();
    static void registerClass(HINSTANCE instance);
    // The view of a window of this class; null for any other window.
    static TextView* of(HWND h);

    void attach(Host host);
    // The core changed the text: show it (a new text from its caret, a part
    // arriving with the view kept where it was).
    void showText();

    const TextBuffer* buffer() const;
    std::size_t caret() const;
    std::size_t anchor() const;
    void select(std::size_t anchor, std::size_t caret);
    void replaceRange(std::size_t from, std::size_t to, const std::u16string& text);
    RECT characterRect(std::size_t pos) const;
    std::size_t positionAt(POINT p) const;
    void setAccessibilityNotifier(std::function<void(const A11yChange&)> fn) { a11y_ = std::move(fn); }

private:
    explicit TextView(HWND h) : hwnd_(h) {}
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    bool handleInput(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    bool handleEditMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    LRESULT copyText(WPARAM size, char16_t* out) const;

    TextEditor* editor() const { return host_.editor ? host_.editor() : nullptr; }
    std::size_t units() const;
    std::size_t lineCount() const;

    // Drawing.
    void paint(HDC dc, const RECT& dirty);
    struct Stretch {
        std::size_t from = 0, to = 0;  // characters of the line
        int x = 0;                     // where `from` is drawn, from the line's start
    };
    Stretch visible(HDC dc, std::u16string_view s, int left, int right) const;
    void drawLine(HDC dc, std::u16string_view s, int x, int at, int y) const;
    void drawSymbol(HDC dc, char16_t c, int x, int y, int width) const;
    int width(HDC dc, std::u16string_view s) const;
    int lineWidth(HDC dc, std::size_t start, std::u16string_view s);
    struct Measured {
        std::size_t start, length;
        int width;
    };
    std::vector<Measured> measured_;  // long lines already measured
    void fontChanged(HFONT font);
    int rows() const;  // whole lines that fit
    int clientWidth() const;

    // Scrolling.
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
    void onWheel(int delta);
    void onVScroll(int code);
    void onHScroll(int code);

    // Input, all of it handed to the editor.
    void input(const std::function<void(TextEditor&)>& fn, bool scroll = true);
    bool onKey(WPARAM vk);
    void onChar(wchar_t c);
    void onImeComposition(LPARAM lp);
    void onButtonDown(int x, int y, bool shift, int clicks);
    void onDrag(int x, int y);
    void onButtonUp(int x, int y, bool ctrl);
    void onContextMenu(LPARAM lp);
    void run(EditMenuItem item);
    void copy(std::u16string_view s);
    std::u16string clipboardText();
    class Clipboard;
    void typed(std::u16string_view shown);

    void tell(const TextChangeNotices& notices);
    HWND hwnd_;
    Host host_;
    std::function<void(const A11yChange&)> a11y_;
    HFONT font_ = nullptr;
    HFONT symbolFont_ = nullptr;  // the symbols' letters
    int lineHeight_ = 16;
    int tabWidth_ = 64;
    int charWidth_ = 8;
    std::size_t top_ = 0;    // the first line shown
    std::size_t lines_ = 1;  // the text's lines when last seen
    int xoff_ = 0;           // pixels scrolled to the right
    int widest_ = 0;         // the widest line drawn so far
    LongestLineWidth<int> longest_;
    int longestWidth();
    std::size_t scale_ = 1;  // lines per scroll bar step (more than one past 2^30 lines)
    int wheel_ = 0;
    char16_t highSurrogate_ = 0;
    bool focused_ = false;
    bool dragging_ = false;
    POINT dragPoint_{};
    Bar vbar_, hbar_;       // what the scroll bars were last set to
    bool barsDue_ = false;  // the scroll bars wait for a timer to catch up with the text
    bool changed_ = false;  // the message being handled made a change
    int depth_ = 0;         // messages being handled
    bool dead_ = false;     // destroyed while handling one
};

}  // namespace gt::win32

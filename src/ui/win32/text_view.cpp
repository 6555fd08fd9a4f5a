#include "ui/win32/text_view.h"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "runtime/text_display.h"
#include "ui/win32/text_view_accessible.h"

namespace gt::win32 {

namespace {

constexpr wchar_t kClass[] = L"GmTolvaneText";
constexpr int kMargin = 2;  // pixels left of the text, as the edit box keeps
ATOM classAtom = 0;
constexpr UINT_PTR kBarsTimer = 1;

bool down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Where the thumb of a scroll bar is being dragged: the 32-bit position, not
// the 16 bits the message carries.
int trackPos(HWND h, int bar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(h, bar, &si);
    return si.nTrackPos;
}

std::u16string fromWide(const wchar_t* s, std::size_t n) {
    return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}

// Widths with the view's font selected in a device context.
class DcMeasure final : public LineMeasure {
public:
    DcMeasure(HWND h, HFONT font, int tab) : hwnd_(h), dc_(GetDC(h)), tab_(tab) {
        old_ = font ? SelectObject(dc_, font) : nullptr;
    }
    ~DcMeasure() override {
        if (old_) SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    DcMeasure(const DcMeasure&) = delete;
    DcMeasure& operator=(const DcMeasure&) = delete;
    int width(std::u16string_view s) const override;
    HDC dc() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_;
    int tab_;
};

// Tabs go to the next multiple of `tab` pixels (eight average characters,
// as in the edit box); the runs between them are measured whole.
int tabbedWidth(HDC dc, std::u16string_view s, int tab, int x = 0) {
    std::size_t from = 0;
    while (from <= s.size()) {
        const std::size_t t = s.find(u'\t', from);
        const std::size_t end = t == std::u16string_view::npos ? s.size() : t;
        if (end > from) {
            SIZE sz{};
            GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(s.data() + from), static_cast<int>(end - from), &sz);
            x += sz.cx;
        }
        if (t == std::u16string_view::npos) break;
        x = (x / tab + 1) * tab;
        from = t + 1;
    }
    return x;
}

int DcMeasure::width(std::u16string_view s) const { return tabbedWidth(dc_, s, tab_); }

}  // namespace

const wchar_t* TextView::className() { return kClass; }

void TextView::registerClass(HINSTANCE instance) {
    if (classAtom) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(TextView*);
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513));  // IDC_IBEAM
    wc.lpszClassName = kClass;
    classAtom = RegisterClassExW(&wc);
}

TextView* TextView::of(HWND h) {
    if (!h || !classAtom || static_cast<ATOM>(GetClassLongPtrW(h, GCW_ATOM)) != classAtom) return nullptr;
    return reinterpret_cast<TextView*>(GetWindowLongPtrW(h, 0));
}

void TextView::attach(Host host) {
    host_ = std::move(host);
    reset();
    updateScrollBars();
}

std::size_t TextView::units() const {
    const TextBuffer* t = text();
    return t ? t->units() : 0;
}

std::size_t TextView::lineCount() const {
    const TextBuffer* t = text();
    return t ? t->lines() : 1;
}

// ------------------------------------------------------------ from the core

void TextView::reset() {
    ++resets_;
    lines_ = lineCount();
    sel_ = {};
    top_ = 0;
    xoff_ = 0;
    widest_ = 0;
    caretX_ = -1;
    undo_.clear();
    barsLater();
    InvalidateRect(hwnd_, nullptr, TRUE);
    placeCaret();
    // Whatever was shown before is gone.
    announce(A11yChange::Text, 0, SIZE_MAX, units());
    announce(A11yChange::Caret, sel_.caret);
}

void TextView::replaced(const TextChange& c) {
    const TextBuffer* t = text();
    if (!t) return;
    const TextSelection before = sel_;
    if (sel_.hi() > c.pos || undo_.available()) {
        const std::size_t ins = TextBuffer::unitsOf(c.inserted, t->lineBreakUnits());
        sel_.anchor = snap(movedBy(sel_.anchor, c, ins));
        sel_.caret = snap(movedBy(sel_.caret, c, ins));
        undo_.follow(c, ins);
    }
    // Lines added or taken away above the first line shown move it along,
    // so that the same text stays in view.
    const std::size_t lines = t->lines();
    if (lines != lines_ && top_ > 0 && t->lineOf(c.pos) < top_) {
        const long long top = static_cast<long long>(top_) + static_cast<long long>(lines) - static_cast<long long>(lines_);
        top_ = static_cast<std::size_t>(std::max<long long>(0, top));
    }
    lines_ = lines;
    if (top_ >= lines) top_ = lines - 1;
    // Only what is shown is drawn again: a part arriving below it changes
    // the scroll bars alone, and those a few times a second at most (the
    // system draws them again on each change).
    if (t->lineOf(c.pos) <= top_ + static_cast<std::size_t>(rows()) + 1) InvalidateRect(hwnd_, nullptr, TRUE);
    barsLater();
    if (sel_.caret != before.caret) placeCaret();
    announce(A11yChange::Text, c.pos, c.removed, TextBuffer::unitsOf(c.inserted, t->lineBreakUnits()));
    announce(A11yChange::Caret, sel_.caret);
}

// ------------------------------------------------------------------ layout

int TextView::rows() const {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    return std::max<int>(1, (rc.bottom - rc.top) / lineHeight_);
}

int TextView::clientWidth() const {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    return std::max<int>(1, rc.right - rc.left);
}

void TextView::fontChanged(HFONT font) {
    font_ = font;
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    lineHeight_ = std::max<int>(1, tm.tmHeight);
    charWidth_ = std::max<int>(1, tm.tmAveCharWidth);
    tabWidth_ = 8 * charWidth_;
    widest_ = 0;
    if (focused_) {
        DestroyCaret();
        CreateCaret(hwnd_, nullptr, 1, lineHeight_);
        ShowCaret(hwnd_);
    }
    updateScrollBars();
    placeCaret();
}

// A scroll bar is set only when it changes: the system draws it again each
// time, which costs more than a keystroke's whole work.
void TextView::setBar(int bar, SCROLLINFO& si, Bar& last) {
    if (last.set && last.max == si.nMax && last.page == si.nPage && last.pos == si.nPos) return;
    last = {true, si.nMax, si.nPage, si.nPos};
    SetScrollInfo(hwnd_, bar, &si, TRUE);
}

// The scroll bars after a change of the text: a little later, once for
// many changes (a file arriving in parts, keys typed in a row).
void TextView::barsLater() {
    if (barsDue_) return;
    barsDue_ = true;
    SetTimer(hwnd_, kBarsTimer, 100, nullptr);
}

// Scroll bars count lines; past 2^30 lines (a scroll bar's position is an
// int) each step is several lines.
void TextView::updateScrollBars() {
    if (barsDue_) {
        KillTimer(hwnd_, kBarsTimer);
        barsDue_ = false;
    }
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    const std::size_t lines = lineCount();
    scale_ = 1 + lines / (std::size_t{1} << 30);
    if (style & WS_VSCROLL) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        si.nMax = static_cast<int>((lines - 1) / scale_);
        si.nPage = static_cast<UINT>(std::max<std::size_t>(1, static_cast<std::size_t>(rows()) / scale_));
        si.nPos = static_cast<int>(top_ / scale_);
        setBar(SB_VERT, si, vbar_);
    }
    if (style & WS_HSCROLL) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        si.nMax = std::max(widest_ + 2 * kMargin + charWidth_, xoff_ + clientWidth()) - 1;
        si.nPage = static_cast<UINT>(clientWidth());
        si.nPos = xoff_;
        setBar(SB_HORZ, si, hbar_);
    }
}

void TextView::scrollTo(std::size_t top, int xoff) {
    const std::size_t lines = lineCount();
    const std::size_t page = static_cast<std::size_t>(rows());
    const std::size_t last = lines > page ? lines - page : 0;
    top = std::min(top, last);
    xoff = std::max(0, xoff);
    if (top == top_ && xoff == xoff_) return;
    top_ = top;
    xoff_ = xoff;
    InvalidateRect(hwnd_, nullptr, TRUE);
    updateScrollBars();
    placeCaret();
}

void TextView::placeCaret() {
    if (!focused_) return;
    const TextBuffer* t = text();
    if (!t) return;
    const std::size_t line = t->lineOf(sel_.caret);
    if (line < top_ || line > top_ + static_cast<std::size_t>(rows())) {
        SetCaretPos(-1000, -1000);
        return;
    }
    const DcMeasure m(hwnd_, font_, tabWidth_);
    const int x = kMargin + TextCaret(*t).xOf(sel_.caret, m) - xoff_;
    SetCaretPos(x, static_cast<int>(line - top_) * lineHeight_);
}

void TextView::showCaretLine() {
    const TextBuffer* t = text();
    if (!t) return;
    const std::size_t line = t->lineOf(sel_.caret);
    const std::size_t page = static_cast<std::size_t>(rows());
    std::size_t top = top_;
    if (line < top) top = line;
    else if (line >= top + page) top = line - page + 1;
    const DcMeasure m(hwnd_, font_, tabWidth_);
    const int x = TextCaret(*t).xOf(sel_.caret, m);
    widest_ = std::max(widest_, x);
    const int w = clientWidth() - 2 * kMargin;
    int xoff = xoff_;
    if (x < xoff) xoff = std::max(0, x - w / 4);
    else if (x > xoff + w - 1) xoff = x - w * 3 / 4;
    if (top == top_ && xoff == xoff_) {
        barsLater();  // the text changed, not what is shown
        placeCaret();
    } else {
        scrollTo(top, xoff);
    }
}

std::size_t TextView::snap(std::size_t pos) const {
    const TextBuffer* t = text();
    if (!t) return 0;
    pos = std::min(pos, t->units());
    const std::size_t end = TextCaret(*t).end(pos);
    return std::min(pos, end);
}

std::size_t TextView::hit(int x, int y) {
    const TextBuffer* t = text();
    if (!t) return 0;
    long long line = static_cast<long long>(top_) + (y < 0 ? -1 : y / lineHeight_);
    line = std::clamp<long long>(line, 0, static_cast<long long>(t->lines()) - 1);
    const DcMeasure m(hwnd_, font_, tabWidth_);
    return TextCaret(*t).at(static_cast<std::size_t>(line), x - kMargin + xoff_, m);
}

void TextView::select(std::size_t anchor, std::size_t caret, bool scroll) {
    const TextSelection before = sel_;
    sel_ = {snap(anchor), snap(caret)};
    undo_.seal();
    if (focused_ && (!before.empty() || !sel_.empty())) InvalidateRect(hwnd_, nullptr, TRUE);
    if (scroll) showCaretLine();
    else placeCaret();
    announce(A11yChange::Caret, sel_.caret);
}

RECT TextView::characterRect(std::size_t pos) const {
    RECT r{kMargin, 0, kMargin + charWidth_, lineHeight_};
    const TextBuffer* t = text();
    if (!t) return r;
    pos = snap(pos);
    const TextCaret caret(*t);
    const DcMeasure m(hwnd_, font_, tabWidth_);
    const std::size_t line = t->lineOf(pos);
    const int x0 = kMargin + caret.xOf(pos, m) - xoff_;
    // A line break (or the end of the text) is as wide as an average letter.
    const std::size_t end = caret.end(pos);
    const int x1 = pos < end ? kMargin + caret.xOf(caret.right(pos, false), m) - xoff_ : x0 + charWidth_;
    const long long y = (static_cast<long long>(line) - static_cast<long long>(top_)) * lineHeight_;
    const int top = static_cast<int>(std::clamp<long long>(y, INT_MIN / 2, INT_MAX / 2));
    return RECT{std::min(x0, x1), top, std::max(x0, x1), top + lineHeight_};
}

void TextView::replaceRange(std::size_t from, std::size_t to, std::u16string_view shown) {
    const TextBuffer* t = text();
    if (!t) return;
    commit(TextCaret(*t).typed(TextSelection{snap(from), snap(to)}, shown), true);
}

void TextView::moveCaret(std::size_t pos, bool extend) {
    select(extend ? sel_.anchor : pos, pos);
}

// ----------------------------------------------------------------- painting

int TextView::width(HDC dc, std::u16string_view s) const { return tabbedWidth(dc, s, tabWidth_); }

// The part of a line that falls between `left` and `right` pixels from its
// start, found a run of characters at a time: a line of a million
// characters costs what its visible stretch costs, as long as the view is
// not scrolled far along it.
TextView::Stretch TextView::visible(HDC dc, std::u16string_view s, int left, int right) const {
    constexpr std::size_t kRun = 256;
    auto runEnd = [&s](std::size_t i) {
        std::size_t j = std::min(s.size(), i + kRun);
        if (j < s.size() && s[j] >= 0xDC00 && s[j] <= 0xDFFF) ++j;  // never half a pair
        return j;
    };
    Stretch v;
    while (v.from < s.size()) {
        const std::size_t j = runEnd(v.from);
        const int x = tabbedWidth(dc, s.substr(v.from, j - v.from), tabWidth_, v.x);
        if (x > left) break;
        v.from = j;
        v.x = x;
    }
    v.to = v.from;
    for (int x = v.x; v.to < s.size() && x <= right;) {
        const std::size_t j = runEnd(v.to);
        x = tabbedWidth(dc, s.substr(v.to, j - v.to), tabWidth_, x);
        v.to = j;
    }
    return v;
}

// Draws `s`, which starts `at` pixels along its line, the line starting at x.
void TextView::drawLine(HDC dc, std::u16string_view s, int x, int at, int y) const {
    std::size_t from = 0;
    while (from <= s.size()) {
        const std::size_t t = s.find(u'\t', from);
        const std::size_t end = t == std::u16string_view::npos ? s.size() : t;
        if (end > from) {
            const auto* run = reinterpret_cast<const wchar_t*>(s.data() + from);
            ExtTextOutW(dc, x + at, y, 0, nullptr, run, static_cast<UINT>(end - from), nullptr);
            SIZE sz{};
            GetTextExtentPoint32W(dc, run, static_cast<int>(end - from), &sz);
            at += sz.cx;
        }
        if (t == std::u16string_view::npos) break;
        at = (at / tabWidth_ + 1) * tabWidth_;
        from = t + 1;
    }
}

void TextView::paint(HDC target, const RECT& dirty) {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // Drawn off screen first, so that nothing flickers while typing.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bmp = CreateCompatibleBitmap(target, std::max<LONG>(1, rc.right), std::max<LONG>(1, rc.bottom));
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;

    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(hwnd_), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)));
    if (!brush) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        brush = GetSysColorBrush(COLOR_WINDOW);
    }
    if (!IsWindowEnabled(hwnd_)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const COLORREF ink = GetTextColor(dc);
    FillRect(dc, &rc, brush);
    SetBkMode(dc, TRANSPARENT);

    const TextBuffer* t = text();
    if (t) {
        const std::size_t first = top_ + static_cast<std::size_t>(std::max<LONG>(0, dirty.top) / lineHeight_);
        const std::size_t count = static_cast<std::size_t>(dirty.bottom + lineHeight_ - 1) / lineHeight_ + 1 -
                                  (first - top_);
        std::size_t start = 0;
        const std::vector<std::string> lines = t->lineTexts(first, count, &start);
        const std::size_t lo = sel_.lo(), hi = sel_.hi();
        const bool showSel = focused_ && !sel_.empty();
        const std::size_t br = static_cast<std::size_t>(t->lineBreakUnits());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::u16string s = display::toDisplay(lines[i], u"\r\n");
            const std::u16string_view sv(s);
            const int y = static_cast<int>(first - top_ + i) * lineHeight_;
            const int x = kMargin - xoff_;
            const Stretch v = visible(dc, sv, xoff_ - kMargin, xoff_ - kMargin + rc.right);
            // A very long line's width is estimated, not measured whole.
            constexpr std::size_t kLong = 4096;
            const int w = s.size() > kLong
                              ? static_cast<int>(std::min<std::size_t>(s.size() * static_cast<std::size_t>(charWidth_), INT_MAX / 2))
                              : width(dc, sv);
            widest_ = std::max(widest_, w);
            SetTextColor(dc, ink);
            drawLine(dc, sv.substr(v.from, v.to - v.from), x, v.x, y);
            const std::size_t end = start + s.size();
            if (showSel && lo <= end && hi > start) {
                const std::size_t a = std::max(lo, start) - start, b = std::min(hi, end) - start;
                const std::size_t a1 = std::clamp(a, v.from, v.to), b1 = std::clamp(b, v.from, v.to);
                const int x0 = x + tabbedWidth(dc, sv.substr(v.from, a1 - v.from), tabWidth_, v.x);
                // A selected line break shows as a little room after the line.
                const int x1 = x + tabbedWidth(dc, sv.substr(v.from, b1 - v.from), tabWidth_, v.x) +
                               (hi > end && b1 == s.size() ? charWidth_ / 2 : 0);
                if (x1 > x0) {
                    RECT band{x0, y, x1, y + lineHeight_};
                    FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
                    const int saved = SaveDC(dc);
                    IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);
                    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                    drawLine(dc, sv.substr(v.from, v.to - v.from), x, v.x, y);
                    RestoreDC(dc, saved);
                }
            }
            start = end + br;
        }
    }
    BitBlt(target, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, dc, dirty.left,
           dirty.top, SRCCOPY);
    if (oldFont) SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(dc);
}

// ------------------------------------------------------------------ editing

// Sends a change to the core; on success the caret goes after what was
// inserted. False when the core refused it or the view is gone.
bool TextView::commit(const TextChange& c, bool undoable) {
    const TextBuffer* t = text();
    if (!t || (c.removed == 0 && c.inserted.empty()) || !host_.edit) return false;
    const TextUndo before = undo_;
    if (undoable) undo_.record(*t, c);
    else undo_.clear();  // as the edit box: a change that cannot be undone empties the undo
    const std::size_t ins = TextBuffer::unitsOf(c.inserted, t->lineBreakUnits());
    const unsigned resets = resets_;
    const bool ok = host_.edit(c);
    if (dead_) return false;
    changed_ = true;
    if (!ok) {
        undo_ = before;
        return false;
    }
    lines_ = lineCount();
    if (resets_ == resets) {  // the core's own handlers did not replace the text
        sel_ = {c.pos + ins, c.pos + ins};
        caretX_ = -1;
        InvalidateRect(hwnd_, nullptr, TRUE);
        showCaretLine();
        announce(A11yChange::Text, c.pos, c.removed, ins);
        announce(A11yChange::Caret, sel_.caret);
    }
    return true;
}

void TextView::typed(std::u16string_view shown) {
    const TextBuffer* t = text();
    if (!t) return;
    commit(TextCaret(*t).typed(sel_, shown), true);
}

void TextView::undo() {
    const TextBuffer* t = text();
    if (!t || !undo_.available() || !host_.edit) return;
    const TextChange c = undo_.change();
    const std::size_t ins = TextBuffer::unitsOf(c.inserted, t->lineBreakUnits());
    const unsigned resets = resets_;
    const bool ok = host_.edit(c);
    if (dead_) return;
    changed_ = true;
    if (!ok) return;
    undo_.undone();
    lines_ = lineCount();
    if (resets_ == resets) {
        // What came back is selected, as the edit box does.
        sel_ = {c.pos, c.pos + ins};
        caretX_ = -1;
        InvalidateRect(hwnd_, nullptr, TRUE);
        showCaretLine();
        announce(A11yChange::Text, c.pos, c.removed, ins);
        announce(A11yChange::Caret, sel_.caret);
    }
}

std::u16string TextView::selectedText() const {
    const TextBuffer* t = text();
    if (!t || sel_.empty()) return {};
    return display::toDisplay(t->slice(sel_.lo(), sel_.hi() - sel_.lo()), u"\r\n");
}

void TextView::copy() {
    const std::u16string s = selectedText();
    if (s.empty() || !OpenClipboard(hwnd_)) return;
    EmptyClipboard();
    if (HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * sizeof(wchar_t))) {
        if (void* p = GlobalLock(g)) {
            std::copy(s.c_str(), s.c_str() + s.size() + 1, static_cast<char16_t*>(p));
            GlobalUnlock(g);
            if (!SetClipboardData(CF_UNICODETEXT, g)) GlobalFree(g);
        } else {
            GlobalFree(g);
        }
    }
    CloseClipboard();
}

void TextView::paste() {
    if (!OpenClipboard(hwnd_)) return;
    std::u16string s;
    if (HANDLE g = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(g))) {
            const std::size_t cap = GlobalSize(g) / sizeof(wchar_t);
            std::size_t n = 0;
            while (n < cap && p[n]) ++n;
            s = fromWide(p, n);
            GlobalUnlock(g);
        }
    }
    CloseClipboard();
    if (!s.empty()) typed(s);  // one change, however many lines
}

void TextView::character(wchar_t c) {
    if (c >= 0xD800 && c <= 0xDBFF) {  // the first half of a pair: wait for the second
        highSurrogate_ = static_cast<char16_t>(c);
        return;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
        if (highSurrogate_) {
            const char16_t pair[2] = {highSurrogate_, static_cast<char16_t>(c)};
            highSurrogate_ = 0;
            typed(std::u16string_view(pair, 2));
        }
        return;
    }
    highSurrogate_ = 0;
    const TextBuffer* t = text();
    if (!t) return;
    switch (c) {
    case 0x01: select(0, units(), false); return;  // Ctrl+A: the view stays where it is
    case 0x03: copy(); return;              // Ctrl+C
    case 0x16: paste(); return;             // Ctrl+V
    case 0x18:                              // Ctrl+X
        copy();
        commit(TextCaret(*t).erased(sel_, false), true);
        return;
    case 0x1A: undo(); return;              // Ctrl+Z
    case 0x08: commit(TextCaret(*t).erased(sel_, false), true); return;  // Backspace
    case 0x0D: typed(u"\r\n"); return;      // Enter
    case 0x09: typed(u"\t"); return;
    default: break;
    }
    if (c < 0x20 || c == 0x7F) return;  // other control keys type nothing
    const char16_t one = static_cast<char16_t>(c);
    typed(std::u16string_view(&one, 1));
}

void TextView::key(WPARAM vk) {
    const TextBuffer* t = text();
    if (!t) return;
    const TextCaret caret(*t);
    const bool shift = down(VK_SHIFT), ctrl = down(VK_CONTROL);
    const std::size_t at = sel_.caret;
    const bool vertical = vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT;
    if (vertical) {
        const DcMeasure m(hwnd_, font_, tabWidth_);
        if (caretX_ < 0) caretX_ = caret.xOf(at, m);
        const auto page = static_cast<long long>(std::max(1, rows() - 1));
        const long long by = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : vk == VK_PRIOR ? -page : page;
        if (vk == VK_PRIOR || vk == VK_NEXT) {
            const long long top = std::max<long long>(0, static_cast<long long>(top_) + by);
            scrollTo(static_cast<std::size_t>(top), xoff_);
        }
        const int keep = caretX_;
        moveCaret(caret.vertical(at, by, caretX_, m), shift);
        caretX_ = keep;
        return;
    }
    switch (vk) {
    case VK_LEFT:
        moveCaret(caret.left(at, ctrl), shift);
        break;
    case VK_RIGHT:
        moveCaret(caret.right(at, ctrl), shift);
        break;
    case VK_HOME:
        moveCaret(ctrl ? 0 : caret.home(at), shift);
        break;
    case VK_END:
        moveCaret(ctrl ? t->units() : caret.end(at), shift);
        break;
    case VK_DELETE:
        if (shift) {  // Shift+Delete cuts
            copy();
            commit(caret.erased(sel_, false), true);
        } else {
            commit(caret.erased(sel_, true), true);
        }
        return;
    case VK_INSERT:
        if (ctrl) copy();
        else if (shift) paste();
        return;
    default:
        return;
    }
    caretX_ = -1;
}

// ------------------------------------------------------------ the messages

LRESULT CALLBACK TextView::proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) SetWindowLongPtrW(h, 0, reinterpret_cast<LONG_PTR>(new TextView(h)));
    auto* v = reinterpret_cast<TextView*>(GetWindowLongPtrW(h, 0));
    if (!v) return DefWindowProcW(h, msg, wp, lp);
    ++v->depth_;
    const LRESULT r = v->handle(msg, wp, lp);
    if (--v->depth_ == 0 && v->dead_) delete v;
    return r;
}

LRESULT TextView::handle(UINT msg, WPARAM wp, LPARAM lp) {
    // A change made while handling a message is told to the host once the
    // message is handled and what it changed is painted.
    struct Settle {
        TextView& v;
        bool outer;
        explicit Settle(TextView& view) : v(view), outer(view.depth_ == 1) {
            if (outer) {
                LARGE_INTEGER now;
                QueryPerformanceCounter(&now);
                v.arrived_ = now.QuadPart;
                v.changed_ = false;
            }
        }
        ~Settle() {
            if (!outer || v.dead_ || !v.changed_) return;
            v.changed_ = false;
            UpdateWindow(v.hwnd_);
            if (v.host_.settled) v.host_.settled(v.arrived_);
        }
        Settle(const Settle&) = delete;
        Settle& operator=(const Settle&) = delete;
    } settle(*this);

    switch (msg) {
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd_, 0, 0);
        dead_ = true;
        return DefWindowProcW(hwnd_, msg, wp, lp);
    case WM_SETFONT:
        fontChanged(reinterpret_cast<HFONT>(wp));
        if (LOWORD(lp)) InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_ERASEBKGND:
        return 1;  // painted whole in WM_PAINT
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        const int before = widest_;
        paint(dc, ps.rcPaint);
        EndPaint(hwnd_, &ps);
        if (widest_ != before) updateScrollBars();
        return 0;
    }
    case WM_TIMER:
        if (wp != kBarsTimer) break;
        KillTimer(hwnd_, kBarsTimer);
        barsDue_ = false;
        updateScrollBars();
        return 0;
    case WM_SIZE:
        updateScrollBars();
        InvalidateRect(hwnd_, nullptr, TRUE);
        placeCaret();
        return 0;
    case WM_SETFOCUS:
        focused_ = true;
        CreateCaret(hwnd_, nullptr, 1, lineHeight_);
        placeCaret();
        ShowCaret(hwnd_);
        if (!sel_.empty()) InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        DestroyCaret();
        if (!sel_.empty()) InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd_, nullptr, TRUE);  // grey text while disabled
        return 0;
    case WM_GETOBJECT:
        // Screen readers get an editable text of our own for the client area.
        if (static_cast<LONG>(static_cast<DWORD>(lp)) == OBJID_CLIENT) return accessibleObject(*this, hwnd_, wp);
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_KEYDOWN:
        key(wp);
        return 0;
    case WM_CHAR:
        character(static_cast<wchar_t>(wp));
        return 0;
    case WM_IME_COMPOSITION:
        // A committed composition is one change, not one per character.
        if (lp & GCS_RESULTSTR) {
            if (HIMC imc = ImmGetContext(hwnd_)) {
                const LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0);
                if (bytes > 0) {
                    std::wstring s(static_cast<std::size_t>(bytes) / sizeof(wchar_t), L'\0');
                    ImmGetCompositionStringW(imc, GCS_RESULTSTR, s.data(), static_cast<DWORD>(bytes));
                    ImmReleaseContext(hwnd_, imc);
                    typed(fromWide(s.data(), s.size()));
                    return 0;
                }
                ImmReleaseContext(hwnd_, imc);
            }
        }
        break;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd_);
        if (dead_) return 0;
        SetCapture(hwnd_);
        dragging_ = true;
        const std::size_t at = hit(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        caretX_ = -1;
        moveCaret(at, (wp & MK_SHIFT) != 0);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const TextBuffer* t = text();
        if (!t) return 0;
        const TextSelection w = TextCaret(*t).wordAt(hit(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
        select(w.lo(), w.hi());
        return 0;
    }
    case WM_MOUSEMOVE:
        if (dragging_ && (wp & MK_LBUTTON)) moveCaret(hit(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)), true);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (dragging_) {
            dragging_ = false;
            if (msg == WM_LBUTTONUP) ReleaseCapture();
        }
        return 0;
    case WM_MOUSEWHEEL: {
        wheel_ += GET_WHEEL_DELTA_WPARAM(wp);
        UINT per = 3;
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &per, 0);
        if (per == WHEEL_PAGESCROLL) per = static_cast<UINT>(rows());
        const int notches = wheel_ / WHEEL_DELTA;
        wheel_ -= notches * WHEEL_DELTA;
        const long long top = static_cast<long long>(top_) - static_cast<long long>(notches) * per;
        scrollTo(static_cast<std::size_t>(std::max<long long>(0, top)), xoff_);
        return 0;
    }
    case WM_VSCROLL: {
        const auto page = static_cast<long long>(std::max(1, rows() - 1));
        long long top = static_cast<long long>(top_);
        switch (LOWORD(wp)) {
        case SB_LINEUP: top -= 1; break;
        case SB_LINEDOWN: top += 1; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = static_cast<long long>(lineCount()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: top = static_cast<long long>(trackPos(hwnd_, SB_VERT)) * static_cast<long long>(scale_); break;
        default: return 0;
        }
        scrollTo(static_cast<std::size_t>(std::max<long long>(0, top)), xoff_);
        return 0;
    }
    case WM_HSCROLL: {
        int x = xoff_;
        const int page = std::max(1, clientWidth() - charWidth_);
        switch (LOWORD(wp)) {
        case SB_LINELEFT: x -= charWidth_; break;
        case SB_LINERIGHT: x += charWidth_; break;
        case SB_PAGELEFT: x -= page; break;
        case SB_PAGERIGHT: x += page; break;
        case SB_LEFT: x = 0; break;
        case SB_RIGHT: x = widest_; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = trackPos(hwnd_, SB_HORZ); break;
        default: return 0;
        }
        scrollTo(top_, std::min(x, std::max(0, widest_ + 2 * kMargin + charWidth_ - clientWidth())));
        return 0;
    }

    // The edit box's messages.
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(std::min<std::size_t>(units(), INT_MAX));
    case WM_GETTEXT: {
        // Piece by piece into the caller's buffer, never the whole text at once.
        auto* out = reinterpret_cast<char16_t*>(lp);
        if (!out || wp == 0) return 0;
        const std::size_t room = wp - 1;
        std::size_t n = 0;
        if (const TextBuffer* t = text()) {
            t->forEachPiece([&](std::string_view piece) {
                if (n == room) return;
                const std::u16string shown = display::toDisplay(piece, u"\r\n");
                const std::size_t take = std::min(shown.size(), room - n);
                std::copy(shown.data(), shown.data() + take, out + n);
                n += take;
            });
        }
        out[n] = u'\0';
        return static_cast<LRESULT>(n);
    }
    case WM_SETTEXT: {
        const auto* s = reinterpret_cast<const wchar_t*>(lp);
        const std::u16string shown = s ? fromWide(s, wcslen(s)) : std::u16string();
        TextChange c;
        c.removed = units();
        c.inserted = display::fromDisplay(shown);
        commit(c, false);
        return TRUE;
    }
    case EM_GETSEL: {
        if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(sel_.lo());
        if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(sel_.hi());
        return sel_.hi() > 0xFFFF ? -1 : MAKELRESULT(sel_.lo(), sel_.hi());
    }
    case EM_SETSEL: {
        const auto a = static_cast<long long>(static_cast<int>(wp));
        const auto b = static_cast<long long>(static_cast<int>(lp));
        // As in the edit box, the view does not scroll (EM_SCROLLCARET does).
        if (a < 0) {  // -1: no selection, the caret stays
            select(sel_.caret, sel_.caret, false);
            return 0;
        }
        const std::size_t all = units();
        select(static_cast<std::size_t>(a), b < 0 ? all : static_cast<std::size_t>(b), false);
        return 0;
    }
    case EM_REPLACESEL: {
        const auto* s = reinterpret_cast<const wchar_t*>(lp);
        const TextBuffer* t = text();
        if (t) commit(TextCaret(*t).typed(sel_, s ? fromWide(s, wcslen(s)) : std::u16string()), wp != 0);
        return 0;
    }
    case EM_CANUNDO:
        return undo_.available() ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
        undo();
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        undo_.clear();
        return 0;
    case WM_COPY:
        copy();
        return 0;
    case WM_CUT:
        copy();
        [[fallthrough]];
    case WM_CLEAR:
        if (const TextBuffer* t = text(); t && !sel_.empty()) commit(TextCaret(*t).erased(sel_, false), true);
        return 0;
    case WM_PASTE:
        paste();
        return 0;
    case EM_SCROLLCARET:
        showCaretLine();
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(std::min<std::size_t>(lineCount(), INT_MAX));
    case EM_LIMITTEXT:
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace gt::win32

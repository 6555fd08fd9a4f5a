#include "ui/win32/text_view.h"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <climits>
#include <optional>
#include <vector>

#include "runtime/caret_scroll.h"
#include "runtime/long_line.h"
#include "runtime/text_display.h"
#include "runtime/text_edit_menu.h"
#include "ui/win32/text_view_accessible.h"

namespace gt::win32 {

namespace {

constexpr wchar_t kClass[] = L"GmTolvaneText";
constexpr int kMargin = 2;  // pixels left of the text, as the edit box keeps
ATOM classAtom = 0;
constexpr UINT_PTR kBarsTimer = 1;
constexpr UINT_PTR kDragTimer = 2;  // a drag held past an edge keeps scrolling
constexpr UINT kDragScrollMs = 50;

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
class DcMeasure final : public EditLayout {
public:
    DcMeasure(HWND h, HFONT font, int tab, int rows = 1) : hwnd_(h), dc_(GetDC(h)), tab_(tab), rows_(rows) {
        old_ = font ? SelectObject(dc_, font) : nullptr;
    }
    ~DcMeasure() override {
        if (old_) SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    DcMeasure(const DcMeasure&) = delete;
    DcMeasure& operator=(const DcMeasure&) = delete;
    int width(std::u16string_view s) const override;
    // A long line's start is reckoned as the view reckons it (paint), by the
    // average character width: a tab stop is eight of them (fontChanged).
    std::size_t measuredFrom(std::size_t col) const override { return long_line::measuredFrom(col); }
    int widthFrom(std::size_t from, std::u16string_view s) const override {
        return static_cast<int>(std::min<std::size_t>(from * static_cast<std::size_t>(tab_ / 8), INT_MAX / 2)) +
               width(s);
    }
    long long pageLines() const override { return rows_; }
    HDC dc() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_;
    int tab_;
    int rows_;
};

// Tabs go to the next multiple of `tab` pixels (eight average characters,
// as in the edit box); the runs between them are measured whole.
// The characters a line is cut at to draw and measure it: tabs, and the
// symbols for a lone CR, LF and NUL, which are drawn here (drawSymbol) two
// capitals wide.
constexpr char16_t kStops[] = {u'\t', display::kCr, display::kLf, display::kNul, 0};

int symbolWidth(HDC dc) {
    SIZE sz{};
    GetTextExtentPoint32W(dc, L"MM", 2, &sz);
    return sz.cx;
}

int tabbedWidth(HDC dc, std::u16string_view s, int tab, int x = 0) {
    std::size_t from = 0;
    while (from <= s.size()) {
        const std::size_t t = s.find_first_of(kStops, from);
        const std::size_t end = t == std::u16string_view::npos ? s.size() : t;
        if (end > from) {
            SIZE sz{};
            GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(s.data() + from), static_cast<int>(end - from),
                                  &sz);
            x += sz.cx;
        }
        if (t == std::u16string_view::npos) break;
        x = s[t] == u'\t' ? (x / tab + 1) * tab : x + symbolWidth(dc);
        from = t + 1;
    }
    return x;
}

int DcMeasure::width(std::u16string_view s) const { return tabbedWidth(dc_, s, tab_); }

// The keys the editor takes, as Windows names them. Ctrl with a letter only
// without Alt: Ctrl+Alt is AltGr, which types.
std::optional<EditKey> editKey(WPARAM vk, bool ctrl, bool alt) {
    switch (vk) {
    case VK_LEFT: return EditKey::Left;
    case VK_RIGHT: return EditKey::Right;
    case VK_UP: return EditKey::Up;
    case VK_DOWN: return EditKey::Down;
    case VK_HOME: return EditKey::Home;
    case VK_END: return EditKey::End;
    case VK_PRIOR: return EditKey::PageUp;
    case VK_NEXT: return EditKey::PageDown;
    case VK_BACK: return EditKey::Backspace;
    case VK_DELETE: return EditKey::Delete;
    case VK_RETURN: return EditKey::Enter;
    case VK_TAB: return EditKey::Tab;
    case VK_INSERT: return EditKey::Insert;
    default: break;
    }
    if (!ctrl || alt) return std::nullopt;
    switch (vk) {
    case 'A': return EditKey::A;
    case 'C': return EditKey::C;
    case 'V': return EditKey::V;
    case 'X': return EditKey::X;
    case 'Y': return EditKey::Y;
    case 'Z': return EditKey::Z;
    default: return std::nullopt;
    }
}

}  // namespace

// The clipboard, as the editor's menu and keys reach it.
class TextView::Clipboard final : public EditClipboard {
public:
    explicit Clipboard(TextView& v) : view_(v) {}
    void setText(std::u16string_view shown) override { view_.copy(shown); }
    std::u16string text() override { return view_.clipboardText(); }

private:
    TextView& view_;
};

const wchar_t* TextView::className() { return kClass; }

void TextView::registerClass(HINSTANCE instance) {
    if (classAtom) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(LONG_PTR);  // the view, as SetWindowLongPtrW keeps it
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
    top_ = 0;
    xoff_ = 0;
    showText();
    updateScrollBars();
}

const TextBuffer* TextView::buffer() const {
    const TextEditor* e = editor();
    return e ? &e->buffer() : nullptr;
}
std::size_t TextView::caret() const { return editor() ? editor()->caret() : 0; }
std::size_t TextView::anchor() const { return editor() ? editor()->anchor() : 0; }
std::size_t TextView::units() const { return buffer() ? buffer()->units() : 0; }
std::size_t TextView::lineCount() const { return buffer() ? buffer()->lines() : 1; }

// ------------------------------------------------------------ from the core

void TextView::tell(const TextChangeNotices& notices) {
    if (!a11y_) return;
    for (const TextChangeNotice& n : notices) a11y_(n);
}

void TextView::showText() {
    TextEditor* e = editor();
    if (!e) return;
    const TextShowing showing = TextShowing::take(*e);
    tell(showing.notices);
    const bool whole = showing.whole;
    const TextBuffer& t = e->buffer();
    const std::size_t lines = t.lines();
    if (whole) {
        // A new text: shown from where its caret is.
        lines_ = lines;
        widest_ = 0;
        longest_.forget();
        measured_.clear();
        InvalidateRect(hwnd_, nullptr, TRUE);
        barsLater();
        showCaretLine();
        return;
    }
    // A part arrived (a file read in parts, always at the end): only what
    // is shown is drawn again, and the scroll bars a few times a second at
    // most (the system draws them again on each change).
    const bool inSight = lines_ <= top_ + static_cast<std::size_t>(rows()) + 1;
    lines_ = lines;
    if (inSight) InvalidateRect(hwnd_, nullptr, TRUE);
    barsLater();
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
    if (symbolFont_) DeleteObject(symbolFont_);
    symbolFont_ = nullptr;
    LOGFONTW lf{};
    if (font && GetObjectW(font, sizeof lf, &lf)) {
        lf.lfHeight = -std::max(6, lineHeight_ * 45 / 100);
        lf.lfWidth = 0;
        symbolFont_ = CreateFontIndirectW(&lf);
    }
    charWidth_ = std::max<int>(1, tm.tmAveCharWidth);
    tabWidth_ = 8 * charWidth_;
    widest_ = 0;
    longest_.forget();
    measured_.clear();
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
        si.nMax = std::max(std::max(widest_, longestWidth()) + 2 * kMargin, xoff_ + clientWidth()) - 1;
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
    const TextBuffer* t = buffer();
    if (!t) return;
    const std::size_t line = t->lineOf(caret());
    if (line < top_ || line > top_ + static_cast<std::size_t>(rows())) {
        SetCaretPos(-1000, -1000);
        return;
    }
    const RECT r = characterRect(caret());
    SetCaretPos(r.left, r.top);
}

void TextView::showCaretLine() {
    const TextBuffer* t = buffer();
    if (!t) return;
    const std::size_t top = caretScrollTop(t->lineOf(caret()), top_, static_cast<std::size_t>(rows()));
    const DcMeasure m(hwnd_, font_, tabWidth_);
    const int x = TextCaret(*t).xOf(caret(), m);
    widest_ = std::max(widest_, x);
    const int xoff = static_cast<int>(caretScrollX(x, xoff_, clientWidth() - 2 * kMargin));
    if (top == top_ && xoff == xoff_) {
        barsLater();  // the text changed, not what is shown
        placeCaret();
    } else {
        scrollTo(top, xoff);
    }
}

// ----------------------------------------------------------------- painting

int TextView::width(HDC dc, std::u16string_view s) const { return tabbedWidth(dc, s, tabWidth_); }

// A line's whole width, measured as it is drawn (so the scroll range ends
// exactly at its end). A long line is measured in runs, once: its width is
// kept until the line changes, so scrolling along it costs nothing more.
// The horizontal range is known before the longest line is scrolled into
// sight, as the system's edit box knows it: the buffer names the line with
// the most characters, and it is measured again only when that line or its
// length changes. A line too long to measure at every change is reckoned by
// the font's average width.
int TextView::longestWidth() {
    const TextBuffer* t = buffer();
    if (!t) return 0;
    auto measure = [&](std::size_t line) {
        // A long line: its last slice measured, what comes before reckoned.
        const std::size_t start = t->lineStart(line);
        const std::size_t end =
            line + 1 < t->lines() ? t->lineStart(line + 1) - static_cast<std::size_t>(t->lineBreakUnits()) : t->units();
        const std::size_t length = end - start;
        const std::size_t from = length > long_line::kLongLine ? long_line::sliceFrom(length, length) : 0;
        const std::u16string s = display::toDisplay(t->slice(start + from, length - from), u"\r\n");
        HDC dc = GetDC(hwnd_);
        HGDIOBJ old = font_ ? SelectObject(dc, font_) : nullptr;
        const int w =
            static_cast<int>(std::min<std::size_t>(from * static_cast<std::size_t>(charWidth_), INT_MAX / 2)) +
            lineWidth(dc, start + from, s);
        if (old) SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        return w;
    };
    auto estimate = [&](std::size_t units) {
        return static_cast<int>(std::min<std::size_t>(units * static_cast<std::size_t>(charWidth_), INT_MAX / 2));
    };
    return longest_.get(*t, measure, estimate);
}

int TextView::lineWidth(HDC dc, std::size_t start, std::u16string_view s) {
    constexpr std::size_t kLong = 4096, kRun = 4096;
    if (s.size() <= kLong) return width(dc, s);
    for (const Measured& m : measured_)
        if (m.start == start && m.length == s.size()) return m.width;
    int x = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = std::min(s.size(), i + kRun);
        if (j < s.size() && s[j] >= 0xDC00 && s[j] <= 0xDFFF) ++j;  // never half a pair
        x = tabbedWidth(dc, s.substr(i, j - i), tabWidth_, x);
        i = j;
    }
    if (measured_.size() >= 64) measured_.erase(measured_.begin());
    measured_.push_back({start, s.size(), x});
    return x;
}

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
        const std::size_t t = s.find_first_of(kStops, from);
        const std::size_t end = t == std::u16string_view::npos ? s.size() : t;
        if (end > from) {
            const auto* run = reinterpret_cast<const wchar_t*>(s.data() + from);
            ExtTextOutW(dc, x + at, y, 0, nullptr, run, static_cast<UINT>(end - from), nullptr);
            SIZE sz{};
            GetTextExtentPoint32W(dc, run, static_cast<int>(end - from), &sz);
            at += sz.cx;
        }
        if (t == std::u16string_view::npos) break;
        if (s[t] == u'\t') {
            at = (at / tabWidth_ + 1) * tabWidth_;
        } else {
            const int w = symbolWidth(dc);
            drawSymbol(dc, s[t], x + at, y, w);
            at += w;
        }
        from = t + 1;
    }
}

// No font the program can count on has the symbols for a lone CR, LF and
// NUL: their letters are drawn small, stepping down across the room kept
// for them, as the symbols' own glyphs show them.
void TextView::drawSymbol(HDC dc, char16_t c, int x, int y, int width) const {
    const wchar_t* letters = c == display::kCr ? L"CR" : c == display::kLf ? L"LF" : L"NUL";
    const int n = static_cast<int>(wcslen(letters));
    HGDIOBJ old = SelectObject(dc, symbolFont_ ? symbolFont_ : font_);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The letters side by side, each a little lower than the one before,
    // in a thin frame.
    SIZE all{};
    GetTextExtentPoint32W(dc, letters, n, &all);
    int lx = x + std::max<int>(0, width - all.cx) / 2;
    for (int k = 0; k < n; ++k) {
        SIZE sz{};
        GetTextExtentPoint32W(dc, letters + k, 1, &sz);
        const int ly = y + (n > 1 ? k * std::max<int>(0, lineHeight_ - tm.tmHeight) / (n - 1) : 0);
        ExtTextOutW(dc, lx, ly, 0, nullptr, letters + k, 1, nullptr);
        lx += sz.cx;
    }
    if (HBRUSH ink = CreateSolidBrush(GetTextColor(dc))) {
        const RECT frame{x, y, x + width - 1, y + lineHeight_ - 1};
        FrameRect(dc, &frame, ink);
        DeleteObject(ink);
    }
    SelectObject(dc, old);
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

    const TextBuffer* t = buffer();
    if (t) {
        const std::size_t first = top_ + static_cast<std::size_t>(std::max<LONG>(0, dirty.top) / lineHeight_);
        const std::size_t count =
            static_cast<std::size_t>(std::max<LONG>(0, dirty.bottom + lineHeight_ - 1) / lineHeight_) + 1 -
            (first - top_);
        // The lines in sight: read in one walk while all lines are short; a
        // long line only as the slice around the view (runtime/long_line.h),
        // drawn from where its start is reckoned.
        struct Row {
            std::size_t start = 0, length = 0, from = 0;  // from: the slice's first character
            std::u16string text;
        };
        std::vector<Row> rows;
        const std::size_t br = static_cast<std::size_t>(t->lineBreakUnits());
        if (t->longestLine().units <= long_line::kLongLine) {
            std::size_t start = 0;
            for (const std::string& line : t->lineTexts(first, count, &start)) {
                Row r;
                r.start = start;
                r.text = display::toDisplay(line, u"\r\n");
                r.length = r.text.size();
                start += r.length + br;
                rows.push_back(std::move(r));
            }
        } else {
            const std::size_t column = static_cast<std::size_t>(std::max(0, xoff_ - kMargin) / charWidth_);
            for (std::size_t n = first; n < first + count && n < t->lines(); ++n) {
                Row r;
                r.start = t->lineStart(n);
                r.length = (n + 1 < t->lines() ? t->lineStart(n + 1) - br : t->units()) - r.start;
                if (r.length > long_line::kLongLine) r.from = long_line::sliceFrom(column, r.length);
                const bool isLong = r.length > long_line::kLongLine;
                std::string part =
                    t->slice(r.start + r.from, isLong ? std::min(long_line::kSlice, r.length - r.from) : r.length);
                // A slice starting inside a pair of UTF-16 units starts one before.
                if (part.empty() && r.from > 0) {
                    --r.from;
                    part = t->slice(r.start + r.from, std::min(r.length - r.from, long_line::kSlice));
                }
                r.text = display::toDisplay(part, u"\r\n");
                rows.push_back(std::move(r));
            }
        }
        const TextSelection& sel = editor()->selection();
        const std::size_t lo = sel.lo(), hi = sel.hi();
        const bool showSel = focused_ && !sel.empty();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            const std::u16string_view sv(row.text);
            const int y = static_cast<int>(first - top_ + i) * lineHeight_;
            const int x = kMargin - xoff_;
            // Pixels along the line where the slice starts (0 for a whole line).
            const int off =
                static_cast<int>(std::min<std::size_t>(row.from * static_cast<std::size_t>(charWidth_), INT_MAX / 2));
            Stretch v = visible(dc, sv, xoff_ - kMargin - off, xoff_ - kMargin + rc.right - off);
            v.x += off;
            const bool toEnd = row.from + sv.size() == row.length;
            widest_ = std::max(widest_, toEnd ? off + lineWidth(dc, row.start + row.from, sv)
                                              : static_cast<int>(std::min<std::size_t>(
                                                    row.length * static_cast<std::size_t>(charWidth_), INT_MAX / 2)));
            SetTextColor(dc, ink);
            drawLine(dc, sv.substr(v.from, v.to - v.from), x, v.x, y);
            const std::size_t base = row.start + row.from, end = row.start + row.length;
            if (showSel && lo <= end && hi > base) {
                const std::size_t a = std::max(lo, base) - base, b = std::min(hi, end) - base;
                const std::size_t a1 = std::clamp(a, v.from, v.to), b1 = std::clamp(b, v.from, v.to);
                const int x0 = x + tabbedWidth(dc, sv.substr(v.from, a1 - v.from), tabWidth_, v.x);
                // A selected line break shows as a little room after the line.
                const int x1 = x + tabbedWidth(dc, sv.substr(v.from, b1 - v.from), tabWidth_, v.x) +
                               (hi > end && toEnd && b1 == sv.size() ? charWidth_ / 2 : 0);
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
        }
        // Where a dragged selection would land.
        const std::size_t dropAt = editor()->dropTarget();
        if (dropAt != SIZE_MAX) {
            const RECT r = characterRect(dropAt);
            PatBlt(dc, r.left, r.top, 1, lineHeight_, DSTINVERT);
        }
    }
    BitBlt(target, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, dc, dirty.left, dirty.top,
           SRCCOPY);
    if (oldFont) SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(dc);
}

// ------------------------------------------------------------ positions

std::size_t TextView::positionAt(POINT p) const {
    const TextBuffer* t = buffer();
    if (!t) return 0;
    long long line = static_cast<long long>(top_) + (p.y < 0 ? -1 : p.y / lineHeight_);
    line = std::clamp<long long>(line, 0, static_cast<long long>(t->lines()) - 1);
    const DcMeasure m(hwnd_, font_, tabWidth_);
    return TextCaret(*t).at(static_cast<std::size_t>(line), p.x - kMargin + xoff_, m);
}

RECT TextView::characterRect(std::size_t pos) const {
    const TextBuffer* t = buffer();
    if (!t) return {kMargin, 0, kMargin + charWidth_, lineHeight_};
    const TextCaret rules(*t);
    const DcMeasure m(hwnd_, font_, tabWidth_);
    const int x = rules.xOf(pos, m);
    const std::size_t line = t->lineOf(pos);
    const std::size_t next = rules.right(pos);
    const int x1 = next > pos && t->lineOf(next) == line ? rules.xOf(next, m) : x + charWidth_;
    const int y = static_cast<int>(static_cast<long long>(line) - static_cast<long long>(top_)) * lineHeight_;
    return {kMargin + x - xoff_, y, kMargin + std::max(x1, x + 1) - xoff_, y + lineHeight_};
}

// ------------------------------------------------------------ input

// Runs the user's input on the editor, then shows what it did.
void TextView::input(const std::function<void(TextEditor&)>& fn, bool scroll) {
    if (!editor() || !host_.edit) return;
    const InputMark mark(*editor());
    host_.edit(fn);
    if (dead_) return;
    TextEditor* e = editor();
    if (!e) return;  // the window went while handling it
    if (mark.textChanged(*e)) {
        changed_ = true;
        measured_.clear();
    }
    tell(mark.notices(*e));
    e->markShown();
    lines_ = lineCount();
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (scroll) showCaretLine();
    else placeCaret();
}

void TextView::select(std::size_t anchor, std::size_t caret) {
    input([&](TextEditor& e) { e.select(anchor, caret); });
}

void TextView::replaceRange(std::size_t from, std::size_t to, const std::u16string& text) {
    input([&](TextEditor& e) { e.replace(from, to, text); });
}

void TextView::typed(std::u16string_view shown) {
    input([&](TextEditor& e) { e.type(shown); });
}

bool TextView::onKey(WPARAM vk) {
    const bool shift = down(VK_SHIFT), ctrl = down(VK_CONTROL), alt = down(VK_MENU);
    const std::optional<EditKey> k = editKey(vk, ctrl, alt);
    if (!k || !editor()) return false;
    if (*k == EditKey::PageUp || *k == EditKey::PageDown) {
        // The view scrolls by the page the caret moves.
        const auto page = static_cast<long long>(std::max(1, rows() - 1));
        const long long top = static_cast<long long>(top_) + (*k == EditKey::PageUp ? -page : page);
        scrollTo(static_cast<std::size_t>(std::max<long long>(0, top)), xoff_);
    }
    KeyResult r;
    {
        const DcMeasure m(hwnd_, font_, tabWidth_, std::max(1, rows() - 1));
        Clipboard clipboard(*this);
        const KeyStroke stroke{*k, shift, ctrl};
        input([&](TextEditor& e) { r = pressKey(e, stroke, m, clipboard); }, !keepsView(stroke));
    }
    if ((r.then == KeyResult::FocusNext || r.then == KeyResult::FocusPrevious) && host_.moveFocus && !dead_)
        host_.moveFocus(r.then == KeyResult::FocusPrevious);
    return r.handled;
}

// Characters that type; the keys that edit come as WM_KEYDOWN.
void TextView::onChar(wchar_t c) {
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
    if (c < 0x20 || c == 0x7F) return;
    const char16_t one = static_cast<char16_t>(c);
    typed(std::u16string_view(&one, 1));
}

void TextView::onImeComposition(LPARAM lp) {
    // A committed composition is one change, not one per character.
    if (!(lp & GCS_RESULTSTR)) return;
    HIMC imc = ImmGetContext(hwnd_);
    if (!imc) return;
    const LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0);
    std::wstring s(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(wchar_t) : 0, L'\0');
    if (bytes > 0) ImmGetCompositionStringW(imc, GCS_RESULTSTR, s.data(), static_cast<DWORD>(bytes));
    ImmReleaseContext(hwnd_, imc);
    if (!s.empty()) typed(fromWide(s.data(), s.size()));
}

void TextView::onButtonDown(int x, int y, bool shift, int clicks) {
    SetFocus(hwnd_);
    if (dead_) return;
    SetCapture(hwnd_);
    dragging_ = true;
    const std::size_t pos = positionAt({x, y});
    const auto dct = std::chrono::milliseconds(GetDoubleClickTime());
    input([&](TextEditor& e) { e.press(pos, shift, clicks, dct); });
}

void TextView::onDrag(int x, int y) {
    dragPoint_ = {x, y};
    RECT rc;
    GetClientRect(hwnd_, &rc);
    const bool outside = y < 0 || y >= rc.bottom || x < 0 || x >= rc.right;
    // Past an edge, a line (or a character's width) at a time, and again on
    // a timer while the button is held there.
    if (y < 0 && top_ > 0) scrollTo(top_ - 1, xoff_);
    else if (y >= rc.bottom) scrollTo(top_ + 1, xoff_);
    if (x < 0) scrollTo(top_, std::max(0, xoff_ - charWidth_));
    else if (x >= rc.right)
        scrollTo(top_, std::min(xoff_ + charWidth_, std::max(0, widest_ + 2 * kMargin - clientWidth())));
    if (outside) SetTimer(hwnd_, kDragTimer, kDragScrollMs, nullptr);
    else KillTimer(hwnd_, kDragTimer);
    const POINT in{std::clamp<int>(x, 0, std::max<int>(0, rc.right - 1)),
                   std::clamp<int>(y, 0, std::max<int>(0, rc.bottom - 1))};
    const std::size_t pos = positionAt(in);
    input([&](TextEditor& e) { e.dragTo(pos); }, false);
}

// A selection dragged within the box lands here (a click inside it places
// the caret only now).
void TextView::onButtonUp(int x, int y, bool ctrl) {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    const POINT in{std::clamp<int>(x, 0, std::max<int>(0, rc.right - 1)),
                   std::clamp<int>(y, 0, std::max<int>(0, rc.bottom - 1))};
    const std::size_t pos = positionAt(in);
    input([&](TextEditor& e) { e.release(pos, ctrl); });
}

void TextView::copy(std::u16string_view s) {
    if (s.empty() || !OpenClipboard(hwnd_)) return;
    EmptyClipboard();
    if (HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * sizeof(wchar_t))) {
        if (void* p = GlobalLock(g)) {
            auto* out = static_cast<char16_t*>(p);
            std::copy(s.begin(), s.end(), out);
            out[s.size()] = u'\0';
            GlobalUnlock(g);
            if (!SetClipboardData(CF_UNICODETEXT, g)) GlobalFree(g);
        } else {
            GlobalFree(g);
        }
    }
    CloseClipboard();
}

std::u16string TextView::clipboardText() {
    if (!OpenClipboard(hwnd_)) return {};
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
    return s;
}

// The edit box's menu: at the pointer, or under the caret for Shift+F10
// and the Menu key.
void TextView::onContextMenu(LPARAM lp) {
    TextEditor* e = editor();
    if (!e) return;
    POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (at.x == -1 && at.y == -1) {
        const RECT r = characterRect(caret());
        at = {r.left, r.bottom};
        ClientToScreen(hwnd_, &at);
    }
    HMENU menu = CreatePopupMenu();
    for (const EditMenuEntry& item : editMenu(*e, IsClipboardFormatAvailable(CF_UNICODETEXT))) {
        if (item.separatorBefore) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        const std::wstring label(item.label.begin(), item.label.end());
        AppendMenuW(menu, static_cast<UINT>(MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED)),
                    1 + static_cast<UINT>(item.item), label.c_str());
    }
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, hwnd_, nullptr));
    DestroyMenu(menu);
    if (dead_ || !editor() || chosen == 0) return;
    run(static_cast<EditMenuItem>(chosen - 1));
}

// An item of the edit menu, chosen there or asked for by a message.
void TextView::run(EditMenuItem item) {
    Clipboard clipboard(*this);
    input([&](TextEditor& ed) { runEditMenuItem(item, ed, clipboard); }, !keepsView(item));
}

// ------------------------------------------------------------ scrolling

void TextView::onWheel(int delta) {
    wheel_ += delta;
    UINT per = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &per, 0);
    if (per == WHEEL_PAGESCROLL) per = static_cast<UINT>(rows());
    const int notches = wheel_ / WHEEL_DELTA;
    wheel_ -= notches * WHEEL_DELTA;
    const long long top = static_cast<long long>(top_) - static_cast<long long>(notches) * per;
    scrollTo(static_cast<std::size_t>(std::max<long long>(0, top)), xoff_);
}

void TextView::onVScroll(int code) {
    const auto page = static_cast<long long>(std::max(1, rows() - 1));
    long long top = static_cast<long long>(top_);
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = static_cast<long long>(lineCount()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        top = static_cast<long long>(trackPos(hwnd_, SB_VERT)) * static_cast<long long>(scale_);
        break;
    default: return;
    }
    scrollTo(static_cast<std::size_t>(std::max<long long>(0, top)), xoff_);
}

void TextView::onHScroll(int code) {
    int x = xoff_;
    const int page = std::max(1, clientWidth() - charWidth_);
    switch (code) {
    case SB_LINELEFT: x -= charWidth_; break;
    case SB_LINERIGHT: x += charWidth_; break;
    case SB_PAGELEFT: x -= page; break;
    case SB_PAGERIGHT: x += page; break;
    case SB_LEFT: x = 0; break;
    case SB_RIGHT: x = widest_; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = trackPos(hwnd_, SB_HORZ); break;
    default: return;
    }
    scrollTo(top_, std::min(x, std::max(0, widest_ + 2 * kMargin - clientWidth())));
}

// ------------------------------------------------------------ the messages

LRESULT CALLBACK TextView::proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) SetWindowLongPtrW(h, 0, reinterpret_cast<LONG_PTR>(new TextView(h)));
    auto* v = reinterpret_cast<TextView*>(GetWindowLongPtrW(h, 0));
    if (!v) return DefWindowProcW(h, msg, wp, lp);
    ++v->depth_;
    const bool outer = v->depth_ == 1;
    if (outer) v->changed_ = false;
    const LRESULT r = v->handle(msg, wp, lp);
    // What a message changed is painted before the next one is handled.
    if (outer && !v->dead_ && v->changed_) {
        v->changed_ = false;
        UpdateWindow(h);
    }
    if (--v->depth_ == 0 && v->dead_) delete v;
    return r;
}

LRESULT TextView::handle(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r = 0;
    if (handleInput(msg, wp, lp, r) || handleEditMessage(msg, wp, lp, r)) return r;
    switch (msg) {
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd_, 0, 0);
        if (symbolFont_) DeleteObject(symbolFont_);
        dead_ = true;
        break;
    case WM_SETFONT:
        fontChanged(reinterpret_cast<HFONT>(wp));
        if (LOWORD(lp)) InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_GETOBJECT:
        // Screen readers get an editable text of our own for the client area.
        if (static_cast<LONG>(static_cast<DWORD>(lp)) == OBJID_CLIENT) return accessibleObject(*this, hwnd_, wp);
        break;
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
        if (wp == kDragTimer && dragging_) onDrag(dragPoint_.x, dragPoint_.y);
        if (wp == kBarsTimer) updateScrollBars();
        if (wp == kDragTimer || wp == kBarsTimer) return 0;
        break;
    case WM_SIZE:
        updateScrollBars();
        InvalidateRect(hwnd_, nullptr, TRUE);
        placeCaret();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        focused_ = msg == WM_SETFOCUS;
        if (focused_) CreateCaret(hwnd_, nullptr, 1, lineHeight_), placeCaret(), ShowCaret(hwnd_);
        else DestroyCaret();
        InvalidateRect(hwnd_, nullptr, TRUE);  // the selection shows only with the focus
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd_, nullptr, TRUE);  // grey text while disabled
        return 0;
    case WM_MOUSEWHEEL: onWheel(GET_WHEEL_DELTA_WPARAM(wp)); return 0;
    case WM_VSCROLL: onVScroll(LOWORD(wp)); return 0;
    case WM_HSCROLL: onHScroll(LOWORD(wp)); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

// The user's keys, pointer and input method.
bool TextView::handleInput(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
    r = 0;
    switch (msg) {
    case WM_GETDLGCODE:
        // Ctrl+Tab types a tab; Tab alone moves through the window's controls.
        r = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | (down(VK_CONTROL) ? DLGC_WANTTAB : 0);
        return true;
    case WM_KEYDOWN: return onKey(wp);
    case WM_CHAR: onChar(static_cast<wchar_t>(wp)); return true;
    case WM_IME_COMPOSITION:
        if (!(lp & GCS_RESULTSTR)) return false;
        onImeComposition(lp);
        return true;
    case WM_LBUTTONDOWN: onButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), (wp & MK_SHIFT) != 0, 1); return true;
    case WM_LBUTTONDBLCLK: onButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), false, 2); return true;
    case WM_MOUSEMOVE:
        if (dragging_ && (wp & MK_LBUTTON)) onDrag(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return true;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (!dragging_) return true;
        dragging_ = false;
        KillTimer(hwnd_, kDragTimer);
        if (msg == WM_LBUTTONUP) {
            ReleaseCapture();
            onButtonUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), (wp & MK_CONTROL) != 0);
        } else {
            input([](TextEditor& e) { e.cancelDrop(); }, false);  // the mouse was taken away
        }
        return true;
    case WM_CONTEXTMENU: onContextMenu(lp); return true;
    default: return false;
    }
}

// WM_GETTEXT: piece by piece into the caller's buffer of `size` characters,
// never the whole text at once.
LRESULT TextView::copyText(WPARAM size, char16_t* out) const {
    if (!out || size == 0) return 0;
    const std::size_t room = size - 1;
    std::size_t n = 0;
    if (const TextBuffer* t = buffer()) {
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

// The edit box's messages, for the program and for other programs.
bool TextView::handleEditMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
    r = 0;
    const TextEditor* e = editor();
    switch (msg) {
    case WM_GETTEXTLENGTH: r = static_cast<LRESULT>(std::min<std::size_t>(units(), INT_MAX)); return true;
    case WM_GETTEXT: r = copyText(wp, reinterpret_cast<char16_t*>(lp)); return true;
    case WM_SETTEXT: {
        const auto* s = reinterpret_cast<const wchar_t*>(lp);
        const std::u16string shown = s ? fromWide(s, wcslen(s)) : std::u16string();
        input([&](TextEditor& ed) { ed.replace(0, ed.buffer().units(), shown); });
        r = TRUE;
        return true;
    }
    case EM_GETSEL: {
        const std::size_t lo = e ? e->selection().lo() : 0, hi = e ? e->selection().hi() : 0;
        if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(lo);
        if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(hi);
        r = hi > 0xFFFF ? -1 : MAKELRESULT(lo, hi);
        return true;
    }
    case EM_SETSEL: {
        // As in the edit box, the view does not scroll (EM_SCROLLCARET does);
        // -1 leaves the caret where it is, with nothing selected.
        const auto a = static_cast<long long>(static_cast<int>(wp));
        const auto b = static_cast<long long>(static_cast<int>(lp));
        const std::size_t c = caret();
        input(
            [&](TextEditor& ed) {
                if (a < 0) ed.select(c, c);
                else ed.select(static_cast<std::size_t>(a), b < 0 ? ed.buffer().units() : static_cast<std::size_t>(b));
            },
            false);
        return true;
    }
    case EM_REPLACESEL: {
        const auto* s = reinterpret_cast<const wchar_t*>(lp);
        const std::u16string shown = s ? fromWide(s, wcslen(s)) : std::u16string();
        input([&](TextEditor& ed) { ed.replace(ed.selection().lo(), ed.selection().hi(), shown); });
        return true;
    }
    case EM_CANUNDO: r = e && e->canUndo() ? TRUE : FALSE; return true;
    case EM_UNDO:
    case WM_UNDO:
        input([](TextEditor& ed) { ed.undo(); });
        r = TRUE;
        return true;
    case WM_COPY: run(EditMenuItem::Copy); return true;
    case WM_CUT: run(EditMenuItem::Cut); return true;
    case WM_CLEAR: run(EditMenuItem::Delete); return true;
    case WM_PASTE: run(EditMenuItem::Paste); return true;
    case EM_SCROLLCARET: showCaretLine(); return true;
    case EM_GETLINECOUNT: r = static_cast<LRESULT>(std::min<std::size_t>(lineCount(), INT_MAX)); return true;
    case EM_LIMITTEXT: return true;
    default: return false;
    }
}

}  // namespace gt::win32

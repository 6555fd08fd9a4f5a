#include "ui/qt/text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <optional>

#include "runtime/long_line.h"
#include "runtime/text_buffer.h"
#include "runtime/caret_scroll.h"
#include "runtime/text_display.h"
#include "runtime/text_edit_menu.h"
#include "runtime/text_editor.h"

namespace gt::qt {

namespace {

// The margin around the text, as Qt's own text boxes keep it.
constexpr qreal kMargin = 1;
constexpr int kDragScrollMs = 50;

QString qstr(std::u16string_view u) {
    return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

std::u16string u16(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

QString shownLine(const std::string& utf8) { return qstr(display::toDisplay(utf8, u"\n")); }

bool isSymbol(QChar ch) {
    const char16_t c = ch.unicode();
    return c == display::kCr || c == display::kLf || c == display::kNul;
}

// The symbols for a lone CR, LF and NUL, which no font the program can count
// on has, get the room of two capitals, which drawSymbols fills. They are
// laid out as capitals M spaced out to that room: looking a symbol up in
// every font of the system, as Qt would for a character the font lacks,
// costs more than the rest of a line. A run of them is one range (each
// range is shaped apart).
std::shared_ptr<QTextLayout> layOut(const QString& text, const QFont& font) {
    QList<QTextLayout::FormatRange> room;
    QString shaped = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isSymbol(text[i])) continue;
        qsizetype j = i;
        while (j < text.size() && isSymbol(text[j])) shaped[j++] = QLatin1Char('M');
        QTextLayout::FormatRange r;
        r.start = static_cast<int>(i);
        r.length = static_cast<int>(j - i);
        r.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        r.format.setFontLetterSpacing(QFontMetricsF(font).horizontalAdvance(QLatin1Char('M')));
        room.push_back(r);
        i = j - 1;
    }
    auto l = std::make_shared<QTextLayout>(shaped, font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    l->setTextOption(opt);
    if (!room.isEmpty()) l->setFormats(room);
    l->setCacheEnabled(true);
    l->beginLayout();
    QTextLine tl = l->createLine();
    if (tl.isValid()) tl.setPosition(QPointF(0, 0));
    l->endLayout();
    return l;
}

// The keys the editor takes, as Qt names them.
std::optional<EditKey> editKey(int key, bool ctrl) {
    switch (key) {
    case Qt::Key_Left: return EditKey::Left;
    case Qt::Key_Right: return EditKey::Right;
    case Qt::Key_Up: return EditKey::Up;
    case Qt::Key_Down: return EditKey::Down;
    case Qt::Key_Home: return EditKey::Home;
    case Qt::Key_End: return EditKey::End;
    case Qt::Key_PageUp: return EditKey::PageUp;
    case Qt::Key_PageDown: return EditKey::PageDown;
    case Qt::Key_Backspace: return EditKey::Backspace;
    case Qt::Key_Delete: return EditKey::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter: return EditKey::Enter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return EditKey::Tab;
    case Qt::Key_Insert: return EditKey::Insert;
    default: break;
    }
    if (!ctrl) return std::nullopt;
    switch (key) {
    case Qt::Key_A: return EditKey::A;
    case Qt::Key_C: return EditKey::C;
    case Qt::Key_V: return EditKey::V;
    case Qt::Key_X: return EditKey::X;
    case Qt::Key_Y: return EditKey::Y;
    case Qt::Key_Z: return EditKey::Z;
    default: return std::nullopt;
    }
}

}  // namespace

// Lines longer than kLongLine characters are laid out a slice at a time
// (runtime/long_line.h): what a view, a caret or a click needs costs the
// same on a line of any length.
namespace {
using long_line::kLongLine;
using long_line::kSlice;
}  // namespace

// The clipboard, as the editor's menu and keys reach it.
class TextView::Clipboard final : public EditClipboard {
public:
    void setText(std::u16string_view shown) override { QGuiApplication::clipboard()->setText(qstr(shown)); }
    std::u16string text() override { return u16(QGuiApplication::clipboard()->text()); }
};

// Widths as the lines are drawn: with the view's font, tabs at Qt's stops.
class TextView::Measure final : public EditLayout {
public:
    explicit Measure(const TextView& v) : view_(v) {}
    int width(std::u16string_view s) const override {
        const auto l = layOut(qstr(s), view_.font());
        return static_cast<int>(std::lround(l->lineAt(0).cursorToX(static_cast<int>(s.size()))));
    }
    // A long line's start is reckoned as the view reckons it (makeLine).
    std::size_t measuredFrom(std::size_t col) const override { return long_line::measuredFrom(col); }
    int widthFrom(std::size_t from, std::u16string_view s) const override {
        const qreal x0 = static_cast<qreal>(from) * QFontMetricsF(view_.font()).averageCharWidth();
        return static_cast<int>(std::lround(x0 + width(s)));
    }
    long long pageLines() const override { return view_.pageLines(); }

private:
    const TextView& view_;
};

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);
    updateScrollBars();
}

TextView::~TextView() = default;

void TextView::setEditor(TextEditor* editor, EditFn edit) {
    edit_ = std::move(edit);
    if (editor == editor_) return;
    editor_ = editor;
    widest_ = 0;
    longest_.forget();
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly());
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    showText();
}

void TextView::tell(const TextChangeNotices& notices) {
    if (!a11y_) return;
    for (const TextChangeNotice& n : notices) a11y_(n);
}

void TextView::showText() {
    bool whole = true;  // no editor: an empty box
    if (editor_) {
        const TextShowing s = TextShowing::take(*editor_);
        tell(s.notices);
        whole = s.whole;
    }
    if (whole) {
        // A new text: its own lines set the width, not the old text's.
        widest_ = 0;
        longest_.forget();
    }
    updateScrollBars();
    changed();
    // A new text is shown from where its caret is; a part arriving leaves
    // the view where it was.
    if (whole) ensureCaretVisible();
}

const TextBuffer* TextView::buffer() const { return editor_ ? &editor_->buffer() : nullptr; }
std::size_t TextView::caret() const { return editor_ ? editor_->caret() : 0; }
std::size_t TextView::anchor() const { return editor_ ? editor_->anchor() : 0; }
bool TextView::readOnly() const { return !editor_ || editor_->readOnly(); }
std::size_t TextView::lineCount() const { return editor_ ? editor_->buffer().lines() : 1; }

qreal TextView::lineHeight() const { return std::ceil(QFontMetricsF(font()).height()); }

int TextView::pageLines() const {
    return std::max(1, static_cast<int>((viewport()->height() - kMargin) / lineHeight()));
}

QPointF TextView::origin() const {
    const qreal top = verticalScrollBar()->value() == 0 ? kMargin : 0;
    return {kMargin - horizontalScrollBar()->value(), top};
}

qreal TextView::Line::x(std::size_t col) const {
    const std::size_t c = std::clamp(col, from, from + static_cast<std::size_t>(text.size()));
    return x0 + layout->lineAt(0).cursorToX(static_cast<int>(c - from));
}

std::size_t TextView::Line::column(qreal at) const {
    return from + static_cast<std::size_t>(std::max(0, layout->lineAt(0).xToCursor(at - x0)));
}

qreal TextView::Line::width() const { return x0 + layout->lineAt(0).naturalTextWidth(); }

std::size_t TextView::viewColumn() const {
    const qreal avg = std::max<qreal>(1, QFontMetricsF(font()).averageCharWidth());
    return static_cast<std::size_t>(std::max(0, horizontalScrollBar()->value()) / avg);
}

TextView::Line TextView::makeLine(std::size_t index, std::size_t start, std::size_t length, std::size_t around) const {
    Line l;
    l.index = index;
    l.start = start;
    l.length = length;
    if (editor_ && length > kLongLine) {
        if (around == SIZE_MAX) around = viewColumn();
        l.from = long_line::sliceFrom(around, length);
        const qreal avg = QFontMetricsF(font()).averageCharWidth();
        std::string part = editor_->buffer().slice(start + l.from, std::min(kSlice, length - l.from));
        // A part starting inside a pair of UTF-16 units starts one before.
        if (part.empty() && l.from > 0) {
            --l.from;
            part = editor_->buffer().slice(start + l.from, std::min(kSlice, length - l.from));
        }
        l.x0 = static_cast<qreal>(l.from) * avg;
        l.text = shownLine(part);
    } else if (editor_ && length > 0) {
        l.text = shownLine(editor_->buffer().slice(start, length));
    }
    l.layout = layOut(l.text, font());
    return l;
}

TextView::Line TextView::lineAt(std::size_t index, std::size_t around) const {
    if (!editor_) return makeLine(index, 0, 0, 0);
    const TextBuffer& b = editor_->buffer();
    if (b.longestLine().units <= kLongLine) {
        // Short lines only: the line read in one walk.
        Line l;
        l.index = index;
        auto texts = b.lineTexts(index, 1, &l.start);
        if (!texts.empty()) l.text = shownLine(texts.front());
        l.length = static_cast<std::size_t>(l.text.size());
        l.layout = layOut(l.text, font());
        return l;
    }
    const std::size_t start = b.lineStart(index);
    const std::size_t end =
        index + 1 < b.lines() ? b.lineStart(index + 1) - static_cast<std::size_t>(b.lineBreakUnits()) : b.units();
    return makeLine(index, start, end - start, around);
}

const std::vector<TextView::Line>& TextView::visibleLines() const {
    if (!stale_) return visible_;
    visible_.clear();
    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    const std::size_t want = static_cast<std::size_t>(viewport()->height() / lineHeight()) + 2;
    if (editor_ && editor_->buffer().longestLine().units > kLongLine) {
        // A text with a long line: each line found and laid out on its own.
        for (std::size_t i = top; i < lineCount() && i < top + want; ++i) visible_.push_back(lineAt(i));
    } else if (top < lineCount()) {
        // Short lines: the lines in sight read in one walk.
        std::size_t start = 0;
        std::vector<std::string> texts;
        if (editor_) texts = editor_->buffer().lineTexts(top, want, &start);
        else texts.emplace_back();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            Line l;
            l.index = top + i;
            l.start = start;
            l.text = shownLine(texts[i]);
            l.length = static_cast<std::size_t>(l.text.size());
            start += l.length + 1;
            l.layout = layOut(l.text, font());
            visible_.push_back(std::move(l));
        }
    }
    stale_ = false;
    return visible_;
}

void TextView::changed() {
    stale_ = true;
    viewport()->update();
}

void TextView::updateScrollBars() {
    QScrollBar* v = verticalScrollBar();
    const int page = pageLines();
    const auto lines = static_cast<long long>(lineCount());
    v->setPageStep(page);
    v->setRange(0, static_cast<int>(std::clamp<long long>(lines - page, 0, INT32_MAX)));
    QScrollBar* h = horizontalScrollBar();
    const int width = viewport()->width();
    h->setPageStep(width);
    h->setRange(0, std::max(0, static_cast<int>(std::ceil(std::max(widest_, longestWidth()) + 2 * kMargin)) - width));
}

// The horizontal range is known before the longest line is scrolled into
// sight: the buffer names the line with the most characters, and it is laid
// out again only when that line or its length changes. A line too long to
// lay out at every change is reckoned by the font's average width.
qreal TextView::longestWidth() {
    if (!editor_) return 0;
    return longest_.get(
        editor_->buffer(), [&](std::size_t line) { return lineAt(line, SIZE_MAX - 1).width(); },
        [&](std::size_t units) { return static_cast<qreal>(units) * QFontMetricsF(font()).averageCharWidth(); });
}

// ------------------------------------------------------------ painting

void TextView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.brush(QPalette::Base));
    const auto& lines = visibleLines();
    const QPointF o = origin();
    const qreal h = lineHeight();
    const std::size_t caretAt = caret();
    const std::size_t selFrom = std::min(caretAt, anchor()), selTo = std::max(caretAt, anchor());
    const bool caretOn = hasFocus() && caretShown_ && !readOnly();
    const std::size_t dropAt = editor_ ? editor_->dropTarget() : SIZE_MAX;  // a dragged selection lands there
    QTextCharFormat selFormat;
    selFormat.setBackground(pal.brush(QPalette::Highlight));
    selFormat.setForeground(pal.brush(QPalette::HighlightedText));
    p.setPen(pal.color(QPalette::Text));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // Positions and x from here on are those of the part laid out.
        const QPointF at(o.x() + l.x0, o.y() + static_cast<qreal>(i) * h);
        if (at.y() > viewport()->height()) break;
        const std::size_t base = l.start + l.from;
        const std::size_t len = static_cast<std::size_t>(l.text.size());
        const bool toEnd = l.from + len == l.length;
        QList<QTextLayout::FormatRange> sel;
        if (selFrom < selTo && selFrom <= base + len && selTo > base) {
            QTextLayout::FormatRange r;
            r.start = static_cast<int>(std::max(selFrom, base) - base);
            r.length = static_cast<int>(std::min(selTo, base + len) - base) - r.start;
            r.format = selFormat;
            sel.push_back(r);
            // A selected line break shows as a space's width of selection.
            if (toEnd && selTo > base + len && l.index + 1 < lineCount()) {
                const qreal x = l.layout->lineAt(0).cursorToX(static_cast<int>(len));
                p.fillRect(QRectF(at.x() + x, at.y(), QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')), h),
                           pal.brush(QPalette::Highlight));
            }
        }
        l.layout->draw(&p, at, sel);
        drawSymbols(p, l, at, selFrom, selTo);
        widest_ = std::max(widest_, l.width());
        if (caretOn && caretAt >= base && caretAt <= base + len)
            l.layout->drawCursor(&p, at, static_cast<int>(caretAt - base), 1);
        if (dropAt >= base && dropAt <= base + len) l.layout->drawCursor(&p, at, static_cast<int>(dropAt - base), 1);
    }
    // The horizontal range grows with the widest line seen.
    const int wantMax = std::max(0, static_cast<int>(std::ceil(widest_ + 2 * kMargin)) - viewport()->width());
    if (wantMax > horizontalScrollBar()->maximum())
        QMetaObject::invokeMethod(
            this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
}

// No font the program can count on has the symbols for a lone CR, LF and
// NUL: their letters are drawn small over the box the font leaves, stepping
// down across it as the symbols' own glyphs show them.
void TextView::drawSymbols(QPainter& p, const Line& l, QPointF at, std::size_t selFrom, std::size_t selTo) const {
    const QTextLine tl = l.layout->lineAt(0);
    const qreal h = lineHeight();
    QFont small = font();
    small.setPixelSize(std::max(6, static_cast<int>(h * 0.45)));
    const QFontMetricsF fm(small);
    bool any = false;
    // Only the characters in sight: a line of NULs has one symbol for each.
    const qreal left = -at.x(), right = left + viewport()->width();
    const qsizetype first = std::max(0, tl.xToCursor(left) - 1);
    const qsizetype last = std::min<qsizetype>(l.text.size(), tl.xToCursor(right) + 1);
    for (qsizetype i = first; i < last; ++i) {
        const char16_t c = l.text[i].unicode();
        const char* letters = c == display::kCr    ? "CR"
                              : c == display::kLf  ? "LF"
                              : c == display::kNul ? "NUL"
                                                   : nullptr;
        if (!letters) continue;
        if (!any) p.save(), p.setFont(small), any = true;
        const qreal x0 = tl.cursorToX(static_cast<int>(i)), x1 = tl.cursorToX(static_cast<int>(i + 1));
        const QRectF cell(at.x() + x0, at.y(), x1 - x0, h);
        const std::size_t pos = l.start + l.from + static_cast<std::size_t>(i);
        const bool selected = pos >= selFrom && pos < selTo;
        p.fillRect(cell, palette().brush(selected ? QPalette::Highlight : QPalette::Base));
        p.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The letters side by side, each a little lower than the one before,
        // in a thin frame.
        const QString word = QString::fromLatin1(letters);
        const int n = static_cast<int>(word.size());
        qreal lx = cell.left() + std::max<qreal>(0, cell.width() - fm.horizontalAdvance(word)) / 2;
        for (int k = 0; k < n; ++k) {
            const qreal ly = cell.top() + fm.ascent() + k * std::max<qreal>(0, h - fm.height()) / (n - 1);
            p.drawText(QPointF(lx, ly), word.mid(k, 1));
            lx += fm.horizontalAdvance(word.mid(k, 1));
        }
        p.drawRect(cell.adjusted(0.5, 0.5, -1.5, -1.5));
    }
    if (any) p.restore();
}

void TextView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
    changed();
}

void TextView::scrollContentsBy(int, int) { changed(); }

void TextView::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        widest_ = 0;
        longest_.forget();
        updateScrollBars();
        changed();
    }
}

// ------------------------------------------------------------ positions

std::size_t TextView::positionAt(QPoint pt) const {
    const QPointF o = origin();
    const qreal rel = (pt.y() - o.y()) / lineHeight();
    long long index = static_cast<long long>(verticalScrollBar()->value()) + static_cast<long long>(std::floor(rel));
    index = std::clamp<long long>(index, 0, static_cast<long long>(lineCount()) - 1);
    const auto& lines = visibleLines();
    const Line* l = nullptr;
    Line other;
    if (!lines.empty() && static_cast<std::size_t>(index) >= lines.front().index &&
        static_cast<std::size_t>(index) <= lines.back().index) {
        l = &lines[static_cast<std::size_t>(index) - lines.front().index];
    } else {
        other = lineAt(static_cast<std::size_t>(index));
        l = &other;
    }
    return l->start + l->column(pt.x() - o.x());
}

// Line `index` laid out where position `pos` on it is: the part in sight
// when it holds it, else the part around it.
TextView::Line TextView::lineWith(std::size_t index, std::size_t pos) const {
    Line l = lineAt(index);
    const std::size_t col = pos - std::min(pos, l.start);
    if (col < l.from || col > l.from + static_cast<std::size_t>(l.text.size())) l = lineAt(index, col);
    return l;
}

QRect TextView::characterRect(std::size_t pos) const {
    const std::size_t line = editor_ ? editor_->buffer().lineOf(pos) : 0;
    const Line l = lineWith(line, pos);
    const std::size_t col = std::min(pos - l.start, l.length);
    const qreal x = l.x(col);
    const qreal next = col < l.from + static_cast<std::size_t>(l.text.size())
                           ? l.x(col + 1)
                           : x + QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' '));
    const QPointF o = origin();
    const qreal y = o.y() + (static_cast<qreal>(line) - verticalScrollBar()->value()) * lineHeight();
    return QRectF(o.x() + x, y, std::max<qreal>(1, next - x), lineHeight()).toRect();
}

void TextView::ensureCaretVisible() {
    if (!editor_) return;
    const auto line = static_cast<long long>(editor_->buffer().lineOf(caret()));
    QScrollBar* v = verticalScrollBar();
    v->setValue(static_cast<int>(caretScrollTop(static_cast<std::size_t>(line),
                                                static_cast<std::size_t>(std::max(0, v->value())),
                                                static_cast<std::size_t>(pageLines()))));
    const Line l = lineWith(static_cast<std::size_t>(line), caret());
    const qreal x = l.x(caret() - l.start);
    widest_ = std::max(widest_, x + 1);
    updateScrollBars();
    QScrollBar* hb = horizontalScrollBar();
    const int room = viewport()->width() - static_cast<int>(2 * kMargin);
    hb->setValue(static_cast<int>(caretScrollX(static_cast<long long>(std::floor(x)), hb->value(), room)));
}

void TextView::restartBlink() {
    caretShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0) blink_.start(flash / 2, this);
    else blink_.stop();
}

void TextView::timerEvent(QTimerEvent* e) {
    if (e->timerId() == dragScroll_.timerId()) {
        dragTo(dragPoint_);
        return;
    }
    if (e->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(e);
    caretShown_ = !caretShown_;
    viewport()->update();
}

void TextView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    blink_.stop();
    viewport()->update();
}

// ------------------------------------------------------------ input

void TextView::input(const std::function<void(TextEditor&)>& fn, bool scroll) {
    if (!editor_) return;
    const InputMark mark(*editor_);
    if (edit_) edit_(fn);
    else fn(*editor_);
    if (!editor_) return;  // the window went while handling it
    tell(mark.notices(*editor_));
    editor_->markShown();
    updateScrollBars();
    changed();
    if (scroll) ensureCaretVisible();
    restartBlink();
    if (!dragging_) offerSelection();  // a drag offers it once, at its end
}

void TextView::select(std::size_t anchor, std::size_t caret) {
    input([&](TextEditor& e) { e.select(anchor, caret); });
}

void TextView::replaceRange(std::size_t from, std::size_t to, const QString& text) {
    const std::u16string u = u16(text);
    input([&](TextEditor& e) { e.replace(from, to, u); });
}

QString TextView::selectedText() const { return editor_ ? qstr(editor_->selectedText(u"\n")) : QString(); }

void TextView::pasteText(const QString& text) {
    if (text.isEmpty()) return;
    const std::u16string u = u16(text);
    input([&](TextEditor& e) { e.paste(u); });
}

void TextView::offerSelection() {
    // Selecting offers the text as X11's primary selection, as every X11
    // text box does.
    QClipboard* cb = QGuiApplication::clipboard();
    if (!editor_ || editor_->selection().empty() || !cb->supportsSelection()) return;
    cb->setText(selectedText(), QClipboard::Selection);
}

bool TextView::event(QEvent* e) {
    // Tab goes to the editor, which knows whether it types or moves on.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    // The editor's own keys go to it before any shortcut of the window.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (editKey(k->key(), k->modifiers() & Qt::ControlModifier)) {
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void TextView::keyPressEvent(QKeyEvent* e) {
    if (!editor_) return e->ignore();
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && shift && !ctrl && !alt)) {
        // The edit menu from the keyboard opens under the caret.
        showMenu(viewport()->mapToGlobal(characterRect(caret()).bottomLeft()));
        return;
    }
    if (const auto k = editKey(e->key(), ctrl); k && !alt) {
        // Page keys scroll the view by the page the caret moves.
        if (*k == EditKey::PageUp || *k == EditKey::PageDown) {
            QScrollBar* v = verticalScrollBar();
            v->setValue(v->value() + (*k == EditKey::PageUp ? -pageLines() : pageLines()));
        }
        KeyResult r;
        const Measure m(*this);
        Clipboard clipboard;
        const KeyStroke stroke{*k, shift || e->key() == Qt::Key_Backtab, ctrl};
        input([&](TextEditor& ed) { r = pressKey(ed, stroke, m, clipboard); }, !keepsView(stroke));
        if (r.then == KeyResult::FocusNext || r.then == KeyResult::FocusPrevious)
            focusNextPrevChild(r.then == KeyResult::FocusNext);
        if (r.handled) return;
    }
    const QString t = e->text();
    const bool printable = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() != 0x7F;
    });
    // AltGr arrives as Ctrl+Alt on some systems: it types.
    if (printable && !readOnly() && (!ctrl || alt)) {
        const std::u16string u = u16(t);
        input([&](TextEditor& ed) { ed.type(u); });
        return;
    }
    e->ignore();
}

void TextView::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty() && !readOnly()) {
        const std::u16string u = u16(e->commitString());
        input([&](TextEditor& ed) { ed.type(u); });
    }
    e->accept();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery q) const {
    switch (q) {
    case Qt::ImEnabled: return !readOnly();
    case Qt::ImCursorRectangle: {
        QRect r = characterRect(caret());
        r.setWidth(1);
        return r.translated(viewport()->pos());
    }
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
        if (!editor_) return q == Qt::ImSurroundingText ? QVariant(QString()) : QVariant(0);
        const std::size_t line = editor_->buffer().lineOf(caret());
        const Line l = lineWith(line, caret());
        if (q == Qt::ImSurroundingText) return l.text;
        const std::size_t base = l.start + l.from;
        const std::size_t end = base + static_cast<std::size_t>(l.text.size());
        const std::size_t p = std::clamp(q == Qt::ImCursorPosition ? caret() : anchor(), base, end);
        return static_cast<int>(p - base);
    }
    default: return QAbstractScrollArea::inputMethodQuery(q);
    }
}

// ------------------------------------------------------------ pointer

void TextView::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    const auto dct = std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (e->button() == Qt::LeftButton) {
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        const std::size_t pos = positionAt(pt);
        dragging_ = true;
        input([&](TextEditor& ed) { ed.press(pos, shift, 1, dct); });
    } else if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !readOnly()) {
        // X11: the middle button pastes the primary selection where it is pressed.
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        const std::size_t pos = positionAt(pt);
        // A click there first, also inside the selection (never a drag).
        input([&](TextEditor& ed) {
            ed.press(pos, false, 1, dct);
            ed.release(pos, false);
        });
        pasteText(text);
    }
}

void TextView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const std::size_t pos = positionAt(e->position().toPoint());
    const auto dct = std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    dragging_ = true;
    input([&](TextEditor& ed) { ed.press(pos, false, 2, dct); });
}

void TextView::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
    dragPoint_ = e->position().toPoint();
    dragTo(dragPoint_);
    // Held past an edge, the drag keeps scrolling until the button goes up.
    if (viewport()->rect().contains(dragPoint_)) dragScroll_.stop();
    else if (!dragScroll_.isActive()) dragScroll_.start(kDragScrollMs, this);
}

void TextView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const bool wasDragging = dragging_;
    dragging_ = false;
    dragScroll_.stop();
    if (wasDragging && editor_) {
        // A selection dragged within the box lands here (a click inside it
        // places the caret only now).
        const QRect r = viewport()->rect();
        const QPoint pt = e->position().toPoint();
        const std::size_t pos =
            positionAt({std::clamp(pt.x(), r.left(), r.right()), std::clamp(pt.y(), r.top(), r.bottom())});
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        input([&](TextEditor& ed) { ed.release(pos, ctrl); });
    }
    offerSelection();
}

void TextView::dragTo(QPoint pt) {
    // Past an edge, a line (or a step of the horizontal bar) at a time.
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    const QRect r = viewport()->rect();
    if (pt.y() < r.top()) v->setValue(v->value() - 1);
    else if (pt.y() > r.bottom()) v->setValue(v->value() + 1);
    if (pt.x() < r.left()) h->setValue(h->value() - h->singleStep());
    else if (pt.x() > r.right()) h->setValue(h->value() + h->singleStep());
    const QPoint in(std::clamp(pt.x(), r.left(), r.right()), std::clamp(pt.y(), r.top(), r.bottom()));
    const std::size_t pos = positionAt(in);
    input([&](TextEditor& ed) { ed.dragTo(pos); }, false);
}

void TextView::contextMenuEvent(QContextMenuEvent* e) {
    showMenu(e->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(characterRect(caret()).bottomLeft())
                                                        : e->globalPos());
}

void TextView::showMenu(QPoint at) {
    // The edit box's own menu, as the system's edit boxes have it.
    if (!editor_) return;
    QMenu menu(this);
    for (const EditMenuEntry& item : editMenu(*editor_, !QGuiApplication::clipboard()->text().isEmpty())) {
        if (item.separatorBefore) menu.addSeparator();
        const EditMenuItem chosen = item.item;
        menu.addAction(qstr(item.label), this,
                       [this, chosen] {
                           Clipboard clipboard;
                           input([&](TextEditor& ed) { runEditMenuItem(chosen, ed, clipboard); }, !keepsView(chosen));
                       })
            ->setEnabled(item.enabled);
    }
    menu.exec(at);
}

}  // namespace gt::qt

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
#include <cmath>
#include <cstdint>

#include "runtime/text_buffer.h"
#include "runtime/text_display.h"

namespace gt::qt {

namespace {

// The margin around the text, as Qt's own text boxes keep it.
constexpr qreal kMargin = 1;

QString shownLine(const std::string& utf8) {
    const std::u16string u = display::toDisplay(utf8, u"\n");
    return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

}  // namespace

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

void TextView::setBuffer(const TextBuffer* buffer) {
    if (buffer == buffer_) return;
    buffer_ = buffer;
    textReset();
}

void TextView::setReadOnly(bool on) {
    readOnly_ = on;
    setAttribute(Qt::WA_InputMethodEnabled, !on);
    viewport()->update();
}

std::size_t TextView::units() const { return buffer_ ? buffer_->units() : 0; }
std::size_t TextView::lineCount() const { return buffer_ ? buffer_->lines() : 1; }

qreal TextView::lineHeight() const { return std::ceil(QFontMetricsF(font()).height()); }

int TextView::pageLines() const {
    return std::max(1, static_cast<int>((viewport()->height() - kMargin) / lineHeight()));
}

QPointF TextView::origin() const {
    const qreal top = verticalScrollBar()->value() == 0 ? kMargin : 0;
    return {kMargin - horizontalScrollBar()->value(), top};
}

TextView::Line TextView::lineAt(std::size_t index) const {
    Line l;
    l.index = index;
    if (buffer_) {
        auto texts = buffer_->lineTexts(index, 1, &l.start);
        if (!texts.empty()) l.text = shownLine(texts.front());
    }
    l.layout = std::make_shared<QTextLayout>(l.text, font());
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    l.layout->setTextOption(opt);
    l.layout->setCacheEnabled(true);
    l.layout->beginLayout();
    QTextLine tl = l.layout->createLine();
    if (tl.isValid()) tl.setPosition(QPointF(0, 0));
    l.layout->endLayout();
    return l;
}

const std::vector<TextView::Line>& TextView::visibleLines() const {
    if (!stale_) return visible_;
    visible_.clear();
    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    const std::size_t want = static_cast<std::size_t>(viewport()->height() / lineHeight()) + 2;
    if (top < lineCount()) {
        std::size_t start = 0;
        std::vector<std::string> texts;
        if (buffer_) texts = buffer_->lineTexts(top, want, &start);
        else texts.emplace_back();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            Line l;
            l.index = top + i;
            l.start = start;
            l.text = shownLine(texts[i]);
            start += static_cast<std::size_t>(l.text.size()) + 1;
            l.layout = std::make_shared<QTextLayout>(l.text, font());
            QTextOption opt;
            opt.setWrapMode(QTextOption::NoWrap);
            l.layout->setTextOption(opt);
            l.layout->beginLayout();
            QTextLine tl = l.layout->createLine();
            if (tl.isValid()) tl.setPosition(QPointF(0, 0));
            l.layout->endLayout();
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
    h->setRange(0, std::max(0, static_cast<int>(std::ceil(widest_ + 2 * kMargin)) - width));
}

void TextView::textReplaced(std::size_t pos, std::size_t removed, std::size_t insertedUnits) {
    // A change the program made itself leaves nothing to undo.
    if (!editing_) undo_ = UndoStep{};
    auto follow = [&](std::size_t& p) {
        if (p >= pos + removed) p = p - removed + insertedUnits;
        else if (p > pos) p = pos;
    };
    follow(caret_);
    follow(anchor_);
    caret_ = std::min(caret_, units());
    anchor_ = std::min(anchor_, units());
    updateScrollBars();
    changed();
    announce(A11yChange::Text, pos, removed, insertedUnits);
    announce(A11yChange::Caret, caret_);
}

void TextView::textReset() {
    // A new text is shown from its start, the caret before its first letter.
    caret_ = anchor_ = 0;
    undo_ = UndoStep{};
    preferredX_ = -1;
    widest_ = 0;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    changed();
    // Whatever was shown before is gone.
    announce(A11yChange::Text, 0, SIZE_MAX, units());
    announce(A11yChange::Caret, caret_);
}

QString TextView::selectedText() const {
    return textBetween(std::min(caret_, anchor_), std::max(caret_, anchor_));
}

// ------------------------------------------------------------ painting

void TextView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.brush(QPalette::Base));
    const auto& lines = visibleLines();
    const QPointF o = origin();
    const qreal h = lineHeight();
    const std::size_t selFrom = std::min(caret_, anchor_), selTo = std::max(caret_, anchor_);
    const bool caretOn = hasFocus() && caretShown_ && !readOnly_;
    QTextCharFormat selFormat;
    selFormat.setBackground(pal.brush(QPalette::Highlight));
    selFormat.setForeground(pal.brush(QPalette::HighlightedText));
    p.setPen(pal.color(QPalette::Text));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const QPointF at(o.x(), o.y() + static_cast<qreal>(i) * h);
        if (at.y() > viewport()->height()) break;
        const std::size_t len = static_cast<std::size_t>(l.text.size());
        QList<QTextLayout::FormatRange> sel;
        if (selFrom < selTo && selFrom <= l.start + len && selTo > l.start) {
            QTextLayout::FormatRange r;
            r.start = static_cast<int>(std::max(selFrom, l.start) - l.start);
            r.length = static_cast<int>(std::min(selTo, l.start + len) - l.start) - r.start;
            r.format = selFormat;
            sel.push_back(r);
            // A selected line break shows as a space's width of selection.
            if (selTo > l.start + len && l.index + 1 < lineCount()) {
                const qreal x = l.layout->lineAt(0).cursorToX(static_cast<int>(len));
                p.fillRect(QRectF(at.x() + x, at.y(), QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')), h),
                           pal.brush(QPalette::Highlight));
            }
        }
        l.layout->draw(&p, at, sel);
        widest_ = std::max(widest_, l.layout->lineAt(0).naturalTextWidth());
        if (caretOn && caret_ >= l.start && caret_ <= l.start + len)
            l.layout->drawCursor(&p, at, static_cast<int>(caret_ - l.start), 1);
    }
    // The horizontal range grows with the widest line seen.
    const int wantMax = std::max(0, static_cast<int>(std::ceil(widest_ + 2 * kMargin)) - viewport()->width());
    if (wantMax > horizontalScrollBar()->maximum())
        QMetaObject::invokeMethod(this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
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
        updateScrollBars();
        changed();
    }
}

// ------------------------------------------------------------ positions

std::size_t TextView::positionAt(QPoint pt) const {
    const QPointF o = origin();
    const qreal h = lineHeight();
    const qreal rel = (pt.y() - o.y()) / h;
    long long index = static_cast<long long>(verticalScrollBar()->value()) + static_cast<long long>(std::floor(rel));
    index = std::clamp<long long>(index, 0, static_cast<long long>(lineCount()) - 1);
    const auto& lines = visibleLines();
    const Line* l = nullptr;
    Line other;
    if (!lines.empty() && static_cast<std::size_t>(index) >= lines.front().index &&
        static_cast<std::size_t>(index) <= lines.back().index)
        l = &lines[static_cast<std::size_t>(index) - lines.front().index];
    else {
        other = lineAt(static_cast<std::size_t>(index));
        l = &other;
    }
    const int col = l->layout->lineAt(0).xToCursor(pt.x() - o.x());
    return l->start + static_cast<std::size_t>(std::max(0, col));
}

std::size_t TextView::previousPosition(std::size_t pos, bool word) const {
    if (!buffer_ || pos == 0) return 0;
    const Line l = lineAt(buffer_->lineOf(pos));
    const int col = static_cast<int>(pos - l.start);
    if (col == 0) return pos - 1;  // over the line break
    return l.start + static_cast<std::size_t>(
                         l.layout->previousCursorPosition(col, word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters));
}

std::size_t TextView::nextPosition(std::size_t pos, bool word) const {
    if (!buffer_ || pos >= units()) return units();
    const Line l = lineAt(buffer_->lineOf(pos));
    const int col = static_cast<int>(pos - l.start);
    if (col >= l.text.size()) return pos + 1;  // over the line break
    return l.start +
           static_cast<std::size_t>(l.layout->nextCursorPosition(col, word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters));
}

void TextView::moveTo(std::size_t pos, bool keepAnchor, bool keepX) {
    caret_ = std::min(pos, units());
    if (!keepAnchor) anchor_ = caret_;
    if (!keepX) preferredX_ = -1;
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    announce(A11yChange::Caret, caret_);
}

void TextView::select(std::size_t anchor, std::size_t caret) {
    anchor_ = std::min(anchor, units());
    moveTo(caret, true);
}

QRect TextView::characterRect(std::size_t pos) const {
    pos = std::min(pos, units());
    const std::size_t line = buffer_ ? buffer_->lineOf(pos) : 0;
    const Line l = lineAt(line);
    const int col = static_cast<int>(pos - l.start);
    const QTextLine tl = l.layout->lineAt(0);
    const qreal x0 = tl.cursorToX(col);
    // A line break (or the end of the text) is as wide as a space.
    const qreal x1 = col < l.text.size() ? tl.cursorToX(col + 1) : x0 + QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' '));
    const QPointF o = origin();
    const qreal y = o.y() + (static_cast<qreal>(line) - verticalScrollBar()->value()) * lineHeight();
    return QRectF(o.x() + std::min(x0, x1), y, std::abs(x1 - x0), lineHeight()).toAlignedRect();
}

void TextView::ensureCaretVisible() {
    if (!buffer_) return;
    const auto line = static_cast<long long>(buffer_->lineOf(caret_));
    QScrollBar* v = verticalScrollBar();
    if (line < v->value()) v->setValue(static_cast<int>(line));
    else if (line >= v->value() + pageLines()) v->setValue(static_cast<int>(line - pageLines() + 1));
    const Line l = lineAt(static_cast<std::size_t>(line));
    const qreal x = l.layout->lineAt(0).cursorToX(static_cast<int>(caret_ - l.start));
    widest_ = std::max(widest_, x + 1);
    updateScrollBars();
    QScrollBar* hb = horizontalScrollBar();
    const int width = viewport()->width();
    if (x < hb->value()) hb->setValue(std::max(0, static_cast<int>(x) - width / 4));
    else if (x + 2 * kMargin > hb->value() + width) hb->setValue(static_cast<int>(x + 2 * kMargin) - width + width / 4);
}

void TextView::restartBlink() {
    caretShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0) blink_.start(flash / 2, this);
    else blink_.stop();
}

void TextView::timerEvent(QTimerEvent* e) {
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

// ------------------------------------------------------------ editing

namespace {

// The units an inserted text takes, as the buffer counts them: a CR LF, a
// lone CR or LF and U+2029 each become one line break.
std::size_t unitsOf(const QString& inserted) {
    std::size_t n = 0;
    for (qsizetype i = 0; i < inserted.size(); ++i) {
        if (inserted[i] == QLatin1Char('\r') && i + 1 < inserted.size() && inserted[i + 1] == QLatin1Char('\n')) ++i;
        ++n;
    }
    return n;
}

}  // namespace

QString TextView::textBetween(std::size_t from, std::size_t to) const {
    if (!buffer_ || to <= from) return {};
    const std::u16string u = display::toDisplay(buffer_->slice(from, to - from), u"\n");
    return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

void TextView::edit(std::size_t from, std::size_t to, const QString& inserted, bool typing) {
    if (readOnly_ || !buffer_ || (from == to && inserted.isEmpty())) return;
    from = std::min(from, units());
    to = std::clamp(to, from, units());
    const std::size_t ins = unitsOf(inserted);
    const std::size_t before = units();
    if (typing && from == to && undo_.valid && undo_.typing && from == undo_.pos + undo_.insertedUnits) {
        undo_.inserted += inserted;
        undo_.insertedUnits += ins;
    } else {
        undo_ = UndoStep{true, typing && from == to, from, textBetween(from, to), inserted, ins};
    }
    caret_ = anchor_ = from + ins;
    editing_ = true;
    if (onEdit_) onEdit_(from, to - from, inserted);
    editing_ = false;
    // The buffer holds what the program made of it (the edit, or its own
    // text again when it refused it).
    caret_ = std::min(caret_, units());
    anchor_ = std::min(anchor_, units());
    preferredX_ = -1;
    updateScrollBars();
    changed();
    ensureCaretVisible();
    restartBlink();
    // A refused edit has reset the view, which said so itself.
    if (units() == before - (to - from) + ins) announce(A11yChange::Text, from, to - from, ins);
    announce(A11yChange::Caret, caret_);
}

void TextView::undo() {
    if (!undo_.valid || readOnly_) return;
    const UndoStep step = undo_;
    edit(step.pos, step.pos + step.insertedUnits, step.removed);
    // Undoing the undo puts the edit back.
    undo_ = UndoStep{true, false, step.pos, step.inserted, step.removed, unitsOf(step.removed)};
}

void TextView::removeSelection() { edit(std::min(caret_, anchor_), std::max(caret_, anchor_), QString()); }

bool TextView::event(QEvent* e) {
    // Tab goes into the text, as in any multi-line box that keeps it.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !readOnly_) {
            keyPressEvent(k);
            return true;
        }
    }
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut) ||
            k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Undo)) {
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void TextView::keyPressEvent(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool hasSel = caret_ != anchor_;
    if (e->matches(QKeySequence::SelectAll)) {
        anchor_ = 0;
        caret_ = units();
        viewport()->update();
        announce(A11yChange::Caret, caret_);
        return;
    }
    if (e->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        if (hasSel) QGuiApplication::clipboard()->setText(selectedText());
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        if (hasSel && !readOnly_) {
            QGuiApplication::clipboard()->setText(selectedText());
            removeSelection();
        }
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        const QString t = QGuiApplication::clipboard()->text();
        if (!t.isEmpty()) edit(std::min(caret_, anchor_), std::max(caret_, anchor_), t);
        return;
    }
    const std::size_t line = buffer_ ? buffer_->lineOf(caret_) : 0;
    auto vertical = [&](long long delta) {
        if (!buffer_) return;
        const Line cur = lineAt(line);
        if (preferredX_ < 0) preferredX_ = cur.layout->lineAt(0).cursorToX(static_cast<int>(caret_ - cur.start));
        const long long target = std::clamp<long long>(static_cast<long long>(line) + delta, 0,
                                                       static_cast<long long>(lineCount()) - 1);
        const Line to = lineAt(static_cast<std::size_t>(target));
        const int col = to.layout->lineAt(0).xToCursor(preferredX_);
        moveTo(to.start + static_cast<std::size_t>(std::max(0, col)), shift, true);
    };
    switch (e->key()) {
        case Qt::Key_Left:
            if (hasSel && !shift) moveTo(std::min(caret_, anchor_), false);
            else moveTo(previousPosition(caret_, ctrl), shift);
            return;
        case Qt::Key_Right:
            if (hasSel && !shift) moveTo(std::max(caret_, anchor_), false);
            else moveTo(nextPosition(caret_, ctrl), shift);
            return;
        case Qt::Key_Up: vertical(-1); return;
        case Qt::Key_Down: vertical(1); return;
        case Qt::Key_PageUp:
            verticalScrollBar()->setValue(verticalScrollBar()->value() - pageLines());
            vertical(-pageLines());
            return;
        case Qt::Key_PageDown:
            verticalScrollBar()->setValue(verticalScrollBar()->value() + pageLines());
            vertical(pageLines());
            return;
        case Qt::Key_Home:
            if (ctrl) moveTo(0, shift);
            else if (buffer_) moveTo(buffer_->lineStart(line), shift);
            return;
        case Qt::Key_End:
            if (ctrl) moveTo(units(), shift);
            else if (buffer_) moveTo(line + 1 < lineCount() ? buffer_->lineStart(line + 1) - 1 : units(), shift);
            return;
        case Qt::Key_Backspace:
            if (hasSel) removeSelection();
            else if (caret_ > 0) edit(previousPosition(caret_, ctrl), caret_, QString());
            return;
        case Qt::Key_Delete:
            if (hasSel) removeSelection();
            else if (caret_ < units()) edit(caret_, nextPosition(caret_, ctrl), QString());
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            edit(std::min(caret_, anchor_), std::max(caret_, anchor_), QStringLiteral("\n"), true);
            return;
        case Qt::Key_Tab:
            edit(std::min(caret_, anchor_), std::max(caret_, anchor_), QStringLiteral("\t"), true);
            return;
        default:
            break;
    }
    const QString t = e->text();
    const bool printable =
        !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; });
    if (printable && !readOnly_ && !(ctrl && !(e->modifiers() & Qt::AltModifier))) {
        edit(std::min(caret_, anchor_), std::max(caret_, anchor_), t, true);
        return;
    }
    e->ignore();
}

void TextView::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty() && !readOnly_)
        edit(std::min(caret_, anchor_), std::max(caret_, anchor_), e->commitString());
    e->accept();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery q) const {
    switch (q) {
        case Qt::ImEnabled: return !readOnly_;
        case Qt::ImCursorRectangle: {
            if (!buffer_) return QRect(static_cast<int>(kMargin), static_cast<int>(kMargin), 1, static_cast<int>(lineHeight()));
            const std::size_t line = buffer_->lineOf(caret_);
            const Line l = lineAt(line);
            const QPointF o = origin();
            const qreal x = o.x() + l.layout->lineAt(0).cursorToX(static_cast<int>(caret_ - l.start));
            const qreal y = o.y() + (static_cast<qreal>(line) - verticalScrollBar()->value()) * lineHeight();
            return QRectF(x, y, 1, lineHeight()).toRect().translated(viewport()->pos());
        }
        case Qt::ImSurroundingText:
        case Qt::ImCursorPosition:
        case Qt::ImAnchorPosition: {
            if (!buffer_) return q == Qt::ImSurroundingText ? QVariant(QString()) : QVariant(0);
            const Line l = lineAt(buffer_->lineOf(caret_));
            if (q == Qt::ImSurroundingText) return l.text;
            const std::size_t p = q == Qt::ImCursorPosition ? caret_ : std::clamp<std::size_t>(anchor_, l.start, l.start + static_cast<std::size_t>(l.text.size()));
            return static_cast<int>(p - l.start);
        }
        default: return QAbstractScrollArea::inputMethodQuery(q);
    }
}

// ------------------------------------------------------------ pointer

void TextView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    moveTo(positionAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
}

void TextView::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return;
    QPoint pt = e->position().toPoint();
    // Dragging past an edge scrolls a line at a time.
    QScrollBar* v = verticalScrollBar();
    if (pt.y() < 0) v->setValue(v->value() - 1);
    else if (pt.y() > viewport()->height()) v->setValue(v->value() + 1);
    pt.setY(std::clamp(pt.y(), 0, viewport()->height() - 1));
    moveTo(positionAt(pt), true);
}

void TextView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !buffer_) return;
    const std::size_t pos = positionAt(e->position().toPoint());
    const Line l = lineAt(buffer_->lineOf(pos));
    const int col = static_cast<int>(pos - l.start);
    const int len = static_cast<int>(l.text.size());
    int from = col, to = col;
    auto wordChar = [&](int i) { return l.text[i].isLetterOrNumber() || l.text[i] == QLatin1Char('_'); };
    while (from > 0 && wordChar(from - 1)) --from;
    while (to < len && wordChar(to)) ++to;
    anchor_ = l.start + static_cast<std::size_t>(from);
    caret_ = l.start + static_cast<std::size_t>(to);
    ensureCaretVisible();
    viewport()->update();
    announce(A11yChange::Caret, caret_);
}

void TextView::contextMenuEvent(QContextMenuEvent* e) {
    // The edit box's own menu, as the system's edit boxes have it.
    const bool hasSel = caret_ != anchor_;
    const bool canPaste = !readOnly_ && !QGuiApplication::clipboard()->text().isEmpty();
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Deshacer"), this, [this] { undo(); })->setEnabled(undo_.valid && !readOnly_);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Cor&tar"), this, [this] {
            QGuiApplication::clipboard()->setText(selectedText());
            removeSelection();
        })->setEnabled(hasSel && !readOnly_);
    menu.addAction(QStringLiteral("&Copiar"), this, [this] { QGuiApplication::clipboard()->setText(selectedText()); })
        ->setEnabled(hasSel);
    menu.addAction(QStringLiteral("&Pegar"), this, [this] {
            edit(std::min(caret_, anchor_), std::max(caret_, anchor_), QGuiApplication::clipboard()->text());
        })->setEnabled(canPaste);
    menu.addAction(QStringLiteral("&Eliminar"), this, [this] { removeSelection(); })->setEnabled(hasSel && !readOnly_);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Seleccionar &todo"), this, [this] {
            anchor_ = 0;
            caret_ = units();
            viewport()->update();
            announce(A11yChange::Caret, caret_);
        })->setEnabled(units() > 0);
    menu.exec(e->globalPos());
}

}  // namespace gt::qt

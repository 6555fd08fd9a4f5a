/*
 * Answers a screen reader's questions about one text widget and passes its edits on. Reads by
 * character, word, sentence or line go through answer(), which settles the offset, asks the a11y
 * boundary functions for a range over this object as text source, and cuts the text out with
 * range(). Every edit, setting the whole value included, goes through change() to the subclass's
 * edit(). Offsets count UTF-16 units.
 */
#include "ui/qt/text_accessible.h"

#include <algorithm>
#include <climits>

namespace gt::qt {

namespace {

a11y::TextUnit unitOf(QAccessible::TextBoundaryType t) {
    switch (t) {
    case QAccessible::CharBoundary: return a11y::TextUnit::Character;
    case QAccessible::WordBoundary: return a11y::TextUnit::Word;
    case QAccessible::SentenceBoundary: return a11y::TextUnit::Sentence;
    case QAccessible::ParagraphBoundary:  // lines do not wrap for this: a line is a paragraph
    case QAccessible::LineBoundary: return a11y::TextUnit::Line;
    case QAccessible::NoBoundary: break;
    }
    return a11y::TextUnit::Whole;
}

}  // namespace

TextAccessible::TextAccessible(QWidget* w, bool multiLine)
    : QAccessibleWidget(w, QAccessible::EditableText), multiLine_(multiLine) {}

void* TextAccessible::interface_cast(QAccessible::InterfaceType t) {
    // Each interface is a separate base at its own address, so the cast must come before the
    // conversion to void*; returning plain this would give Qt the wrong pointer.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessible::State TextAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    const bool ro = readOnly();
    s.editable = !ro;
    s.readOnly = ro;
    s.multiLine = multiLine_;
    s.selectableText = true;
    return s;
}

QString TextAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        QString own = QAccessibleWidget::text(t);  // an accessibleName set on the widget wins
        if (!own.isEmpty()) return own;
        return defaultName();
    }
    if (t == QAccessible::Value) return text(0, -1);
    return QAccessibleWidget::text(t);
}

void TextAccessible::setText(QAccessible::Text t, const QString& s) {
    if (t != QAccessible::Value) return QAccessibleWidget::setText(t, s);
    change(0, characterCount(), s);
}

// Capped before narrowing, so a huge text cannot give a negative count.
int TextAccessible::characterCount() const { return static_cast<int>(std::min<std::size_t>(size(), INT_MAX)); }

QString TextAccessible::text(int start, int end) const {
    // Must come before clamp(), which would turn -1 into 0 and give an empty string.
    if (end < 0) end = characterCount();
    return range(clamp(start), clamp(end));
}

QString TextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
    return answer(offset, type, Which::At, start, end);
}
QString TextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
    return answer(offset, type, Which::Before, start, end);
}
QString TextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
    return answer(offset, type, Which::After, start, end);
}

QString TextAccessible::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

std::size_t TextAccessible::clamp(int offset) const {
    // Negatives become 0 before the cast; cast first, -5 would wrap to a huge number and land at
    // the end of the text.
    return std::min<std::size_t>(static_cast<std::size_t>(std::max(0, offset)), size());
}

QString TextAccessible::range(std::size_t from, std::size_t to) const {
    if (to <= from) return {};
    // With from 10 and to 5000000, the slice ends at 1048586.
    const std::u16string u = slice(from, std::min<std::size_t>(to, from + kAccessibleTextCap));
    return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

// -1 is the end of the text, -2 the caret (AT-SPI's ways); past the end is
// the end.
QString TextAccessible::answer(int offset, QAccessible::TextBoundaryType type, Which which, int* start,
                               int* end) const {
    *start = *end = -1;
    if (offset == -1) offset = characterCount();
    if (offset == -2) offset = cursorPosition();
    // Other negative offsets get an empty answer, with start and end left at -1, as when no unit
    // is found.
    if (offset < 0) return {};
    const auto pos = static_cast<std::size_t>(offset);
    const auto unit = unitOf(type);
    std::optional<a11y::TextRange> r;
    switch (which) {
    case Which::Before: r = a11y::unitBefore(*this, pos, unit); break;
    case Which::At: r = a11y::unitAt(*this, pos, unit); break;
    case Which::After: r = a11y::unitAfter(*this, pos, unit); break;
    }
    if (!r) return {};
    *start = static_cast<int>(r->from);
    *end = static_cast<int>(r->to);
    // The reported offsets span the whole unit, even where range() shortens its text.
    return range(r->from, r->to);
}

void TextAccessible::change(int start, int end, const QString& text) {
    // This check keeps edit()'s rule for all the editing calls.
    if (readOnly()) return;
    // Ends may come reversed: 8 and 3 edit [3, 8). Equal ends make a pure insertion.
    edit(clamp(std::min(start, end)), clamp(std::max(start, end)), text);
}

}  // namespace gt::qt

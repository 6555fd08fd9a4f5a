#include "ui/qt/box_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "runtime/accessible_text.h"
#include "runtime/announce_pace.h"
#include "runtime/clock.h"
#include "ui/qt/widgets.h"

namespace gt::qt {

namespace {

struct Hooks {
    std::function<QString(QWidget*)> nameOf;
    std::function<bool(QWidget*)> readWhole;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

std::u16string_view units(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

a11y::TextUnit unitOf(QAccessible::TextBoundaryType t) {
    switch (t) {
        case QAccessible::CharBoundary: return a11y::TextUnit::Character;
        case QAccessible::WordBoundary: return a11y::TextUnit::Word;
        case QAccessible::SentenceBoundary: return a11y::TextUnit::Sentence;
        case QAccessible::ParagraphBoundary:
        case QAccessible::LineBoundary: return a11y::TextUnit::Line;
        case QAccessible::NoBoundary: break;
    }
    return a11y::TextUnit::Whole;
}

// ------------------------------------------------------------ notices

// True while one of our own notices is on its way: Qt's notices for an
// announced box are held back, ours pass.
int ownNotices = 0;

class LineEditAnnouncer;

LineEditAnnouncer* announcerOf(QObject* o);

bool replacedNotice(QAccessible::Event t) {
    switch (t) {
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
        case QAccessible::ValueChanged:
            return true;
        default:
            return false;
    }
}

// Qt's own connection to the accessibility bus, by the name its bridge gives
// it; not connected when there is none (no screen reader asked) or when a
// Qt version names it otherwise.
QDBusConnection accessibilityBus() { return QDBusConnection(QStringLiteral("a11y")); }

void updateHandler(QAccessibleEvent* e) {
    if (!ownNotices && replacedNotice(e->type()) && announcerOf(e->object())) return;
    if (!ownNotices && e->type() == QAccessible::DescriptionChanged && accessibilityBus().isConnected()) return;
    // On to the platform, as without a handler.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(e);
    QAccessible::installUpdateHandler(updateHandler);
}

void send(QAccessibleEvent& e) {
    ++ownNotices;
    QAccessible::updateAccessibility(&e);
    --ownNotices;
}

TimePoint steadyNow() {
    static const SteadyClock clock;
    return clock.now();
}

// Tells every change of one box: what was removed and what was inserted, as
// the difference between the text last told and the text now, then the
// caret and the selection.
class LineEditAnnouncer final : public QObject {
public:
    explicit LineEditAnnouncer(QLineEdit* box) : QObject(box), box_(box) {
        setObjectName(QStringLiteral("gt-announcer"));
        remember();
        connect(box, &QLineEdit::textChanged, this, [this] { changed(); });
        connect(box, &QLineEdit::cursorPositionChanged, this, [this] { changed(); });
        connect(box, &QLineEdit::selectionChanged, this, [this] { changed(); });
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (pace_.take(steadyNow())) tell(true);
        });
    }

    void setProgramText(const QString& t) {
        ++program_;
        box_->setText(t);
        --program_;
    }

private:
    // Told once the event that made the change is over: the focus moving
    // into a box selects its text, and a screen reader is to hear of the
    // focus first.
    void changed() {
        if (same()) return;
        if (!program_) byUser_ = true;
        if (posted_) return;
        posted_ = true;
        QTimer::singleShot(0, this, [this] {
            posted_ = false;
            settle();
        });
    }

    void settle() {
        const bool byUser = byUser_;
        byUser_ = false;
        if (same()) return;
        if (byUser) {  // the user's: at once
            timer_.stop();
            tell(false);
            return;
        }
        if (pace_.changed(steadyNow())) {
            tell(true);
            return;
        }
        if (timer_.isActive()) return;
        const auto due = pace_.dueAt();
        const auto wait = due ? std::max<long long>(0, (*due - steadyNow()).count() / 1000) : 0;
        timer_.start(static_cast<int>(std::min<long long>(wait + 1, INT_MAX)));
    }

    bool same() const {
        return box_->text() == text_ && box_->cursorPosition() == caret_ && selection() == selection_;
    }

    std::pair<int, int> selection() const {
        if (!box_->hasSelectedText()) return {0, 0};
        const int s = box_->selectionStart();
        return {s, s + static_cast<int>(box_->selectedText().size())};
    }

    void remember() {
        text_ = box_->text();
        caret_ = box_->cursorPosition();
        selection_ = selection();
    }

    // What the program wrote is told as the whole new value ("534", not the
    // "34" that differs from "512"); what the user typed as the part that
    // changed, as a screen reader echoes it.
    void tell(bool whole) {
        const QString old = text_;
        const int oldCaret = caret_;
        const auto oldSelection = selection_;
        remember();
        if (!QAccessible::isActive()) return;
        if (text_ != old) {
            const qsizetype n = std::min(old.size(), text_.size());
            qsizetype p = 0;
            while (!whole && p < n && old[p] == text_[p]) ++p;
            qsizetype s = 0;
            while (!whole && s < n - p && old[old.size() - 1 - s] == text_[text_.size() - 1 - s]) ++s;
            const QString removed = old.mid(p, old.size() - p - s);
            const QString inserted = text_.mid(p, text_.size() - p - s);
            const int at = static_cast<int>(p);
            if (removed.isEmpty()) {
                QAccessibleTextInsertEvent e(box_, at, inserted);
                send(e);
            } else if (inserted.isEmpty()) {
                QAccessibleTextRemoveEvent e(box_, at, removed);
                send(e);
            } else {
                QAccessibleTextUpdateEvent e(box_, at, removed, inserted);
                send(e);
            }
        }
        if (caret_ != oldCaret) {
            QAccessibleTextCursorEvent e(box_, caret_);
            send(e);
        }
        if (selection_ != oldSelection) {
            QAccessibleTextSelectionEvent e(box_, selection_.first, selection_.second);
            e.setCursorPosition(caret_);
            send(e);
        }
    }

    QLineEdit* box_;
    QString text_;  // as last told
    int caret_ = 0;
    std::pair<int, int> selection_{0, 0};
    int program_ = 0;
    bool byUser_ = false, posted_ = false;
    AnnouncePace pace_;
    QTimer timer_;
};

LineEditAnnouncer* announcerOf(QObject* o) {
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box) return nullptr;
    return box->findChild<LineEditAnnouncer*>(QStringLiteral("gt-announcer"), Qt::FindDirectChildrenOnly);
}

// ------------------------------------------------------------ one-line boxes

class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const bool ro = box()->isReadOnly();
        s.editable = !ro;
        s.readOnly = ro;
        s.multiLine = false;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            QString own = QAccessibleWidget::text(t);  // an accessibleName set on the box wins
            if (!own.isEmpty() || !hooks().nameOf) return own;
            return hooks().nameOf(box());
        }
        if (t == QAccessible::Value) return box()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& s) override {
        if (t != QAccessible::Value) return QAccessibleWidget::setText(t, s);
        edit(0, characterCount(), s);
    }

    // ------------------------------------------------------------ text

    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int p) override { box()->setCursorPosition(clamp(p)); }

    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !box()->hasSelectedText()) return;
        *start = box()->selectionStart();
        *end = *start + static_cast<int>(box()->selectedText().size());
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) box()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        const int a = clamp(start), b = clamp(end);
        box()->setSelection(a, b - a);  // the caret at `end`
    }

    QString text(int start, int end) const override {
        if (end < 0) end = characterCount();
        const int a = clamp(start), b = clamp(end);
        return b > a ? box()->text().mid(a, b - a) : QString();
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return answer(offset, type, 0, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return answer(offset, type, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return answer(offset, type, 1, start, end);
    }

    QRect characterRect(int offset) const override {
        QLineEdit* b = box();
        const QString t = b->text();
        if (offset < 0 || offset > t.size()) return {};
        // Where the caret would stand before and after the character.
        const QFontMetrics fm = b->fontMetrics();
        const int x0 = caretX(offset);
        const int w = offset < t.size() ? fm.horizontalAdvance(t.mid(offset, 1)) : 1;
        const QRect r(x0, (b->height() - fm.height()) / 2, std::max(1, w), fm.height());
        return QRect(b->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& global) const override {
        QLineEdit* b = box();
        const QPoint p = b->mapFromGlobal(global);
        if (!b->rect().contains(p)) return -1;
        return b->cursorPositionAt(p);
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // ------------------------------------------------------------ editing

    void deleteText(int start, int end) override { edit(start, end, {}); }
    void insertText(int offset, const QString& text) override { edit(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override { edit(start, end, text); }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
    int clamp(int p) const { return std::clamp(p, 0, characterCount()); }

    // The x in the box where the caret stands before `offset`: the text
    // starts after the frame, the margins and Qt's own two pixels.
    int caretX(int offset) const {
        QLineEdit* b = box();
        const QString t = b->text();
        const QFontMetrics fm = b->fontMetrics();
        const QRect area = b->contentsRect().marginsRemoved(b->textMargins());
        const int frame = b->hasFrame() ? b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) : 0;
        const int left = area.left() + frame + 2, width = area.width() - 2 * (frame + 2);
        const int whole = fm.horizontalAdvance(t);
        int x = left;
        if (b->alignment() & Qt::AlignHCenter) x += std::max(0, (width - whole) / 2);
        else if (b->alignment() & Qt::AlignRight) x += std::max(0, width - whole);
        return x + fm.horizontalAdvance(t.left(offset));
    }

    // `which`: -1 the item before the one at the offset, 0 that one, 1 the
    // one after. -1 is the end of the text, -2 the caret (AT-SPI's ways).
    QString answer(int offset, QAccessible::TextBoundaryType type, int which, int* start, int* end) const {
        *start = *end = -1;
        const QString t = box()->text();
        if (offset == -1) offset = static_cast<int>(t.size());
        if (offset == -2) offset = cursorPosition();
        if (offset < 0) return {};
        const auto unit = unitOf(type);
        const auto pos = static_cast<std::size_t>(offset);
        std::optional<a11y::TextRange> r;
        if (which == 0) r = a11y::unitAt(units(t), pos, unit);
        else if (which < 0) r = a11y::unitBefore(units(t), pos, unit);
        else r = a11y::unitAfter(units(t), pos, unit);
        if (!r) return {};
        *start = static_cast<int>(r->from);
        *end = static_cast<int>(r->to);
        return t.mid(*start, *end - *start);
    }

    void edit(int start, int end, const QString& text) {
        QLineEdit* b = box();
        if (b->isReadOnly()) return;
        const int a = clamp(std::min(start, end)), z = clamp(std::max(start, end));
        // As typed: the box reports the edit to the program like any other.
        b->setSelection(a, z - a);
        if (z > a && text.isEmpty()) b->del();
        else b->insert(text);
    }
};

// ------------------------------------------------------------ frames, windows

class FrameAccessible final : public QAccessibleWidget {
public:
    explicit FrameAccessible(FrameBox* f) : QAccessibleWidget(f, QAccessible::Grouping) {}
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* box = qobject_cast<QLineEdit*>(object)) return new LineEditAccessible(box);
    if (auto* frame = dynamic_cast<FrameBox*>(object)) return new FrameAccessible(frame);
    if (auto* window = dynamic_cast<FormWindow*>(object); window && hooks().readWhole && hooks().readWhole(window))
        return new QAccessibleWidget(window, QAccessible::Dialog);
    return nullptr;
}

}  // namespace

void installBoxAccessibility(std::function<QString(QWidget*)> nameOf, std::function<bool(QWidget*)> readWhole) {
    hooks() = {std::move(nameOf), std::move(readWhole)};
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
    QAccessible::installUpdateHandler(updateHandler);
}

void announceLineEdit(QLineEdit* box) {
    if (!announcerOf(box)) new LineEditAnnouncer(box);
}

void setLineEditText(QLineEdit* box, const QString& text) {
    if (LineEditAnnouncer* a = announcerOf(box)) a->setProgramText(text);
    else box->setText(text);
}

void setAccessibleDescription(QWidget* w, const QString& description) {
    if (w->accessibleDescription() == description) return;
    w->setAccessibleDescription(description);  // Qt's notice is held back above
    QDBusConnection bus = accessibilityBus();
    if (!QAccessible::isActive() || !bus.isConnected()) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface) return;
    // AT-SPI's property change: the property, two unused numbers, the new
    // value, and the (null) object it concerns besides the sender.
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(iface));
    QDBusMessage m = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                QStringLiteral("PropertyChange"));
    m << QStringLiteral("accessible-description") << 0 << 0
      << QVariant::fromValue(QDBusVariant(description));
    QDBusArgument about;
    about.beginStructure();
    about << bus.baseService() << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/null"));
    about.endStructure();
    m << QVariant::fromValue(about);
    bus.send(m);
}

}  // namespace gt::qt

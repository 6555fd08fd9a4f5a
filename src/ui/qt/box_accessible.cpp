#include "ui/qt/box_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "runtime/announce_pace.h"
#include "runtime/clock.h"
#include "ui/qt/text_accessible.h"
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

std::u16string units(const QString& s, std::size_t from, std::size_t to) {
    const auto n = static_cast<std::size_t>(s.size());
    from = std::min(from, n);
    to = std::clamp(to, from, n);
    return {reinterpret_cast<const char16_t*>(s.utf16()) + from, to - from};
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
    case QAccessible::ValueChanged: return true;
    default: return false;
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

    bool same() const { return box_->text() == text_ && box_->cursorPosition() == caret_ && selection() == selection_; }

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

class LineEditAccessible final : public TextAccessible {
public:
    explicit LineEditAccessible(QLineEdit* box) : TextAccessible(box, false) {}

    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int p) override { box()->setCursorPosition(static_cast<int>(clamp(p))); }

    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !box()->hasSelectedText()) return;
        *start = box()->selectionStart();
        *end = *start + static_cast<int>(box()->selectedText().size());
    }
    void removeSelection(int index) override {
        if (index == 0) box()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        const int a = static_cast<int>(clamp(start)), b = static_cast<int>(clamp(end));
        box()->setSelection(a, b - a);  // the caret at `end`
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

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }

    bool readOnly() const override { return box()->isReadOnly(); }
    QString defaultName() const override { return hooks().nameOf ? hooks().nameOf(box()) : QString(); }
    std::size_t size() const override { return static_cast<std::size_t>(box()->text().size()); }
    std::u16string slice(std::size_t from, std::size_t to) const override { return units(box()->text(), from, to); }
    a11y::TextRange lineAt(std::size_t) const override { return {0, size()}; }  // one line, no breaks

    // As typed: the box reports the edit to the program like any other.
    void edit(std::size_t from, std::size_t to, const QString& text) override {
        QLineEdit* b = box();
        b->setSelection(static_cast<int>(from), static_cast<int>(to - from));
        if (to > from && text.isEmpty()) b->del();
        else b->insert(text);
    }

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
};

// ------------------------------------------------------------ multi-line boxes

// The help box and the reference texts: their lines are the document's
// paragraphs (a wrapped line is no line of its own, as in the notepad). Qt
// tells their changes itself, with the text.
class TextBoxAccessible final : public TextAccessible {
public:
    explicit TextBoxAccessible(QPlainTextEdit* box) : TextAccessible(box, true) {}

    int cursorPosition() const override { return box()->textCursor().position(); }
    void setCursorPosition(int p) override { setSelection(0, p, p); }

    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor c = box()->textCursor();
        if (index != 0 || !c.hasSelection()) return;
        *start = c.selectionStart();
        *end = c.selectionEnd();
    }
    void removeSelection(int index) override {
        if (index == 0) setCursorPosition(cursorPosition());
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        QTextCursor c(box()->document());
        c.setPosition(static_cast<int>(clamp(start)));
        c.setPosition(static_cast<int>(clamp(end)), QTextCursor::KeepAnchor);  // the caret at `end`
        box()->setTextCursor(c);
    }

    QRect characterRect(int offset) const override {
        QPlainTextEdit* b = box();
        if (offset < 0 || offset > characterCount()) return {};
        QTextCursor c(b->document());
        c.setPosition(offset);
        const QRect caret = b->cursorRect(c);
        const QString ch = offset < characterCount() ? text(offset, offset + 1) : QString();
        const int w = ch.isEmpty() || ch == QLatin1String("\n") ? 1 : b->fontMetrics().horizontalAdvance(ch);
        const QRect r(caret.left(), caret.top(), std::max(1, w), caret.height());
        return QRect(b->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& global) const override {
        QPlainTextEdit* b = box();
        const QPoint p = b->viewport()->mapFromGlobal(global);
        if (!b->viewport()->rect().contains(p)) return -1;
        return b->cursorForPosition(p).position();
    }
    void scrollToSubstring(int, int) override {}

private:
    QPlainTextEdit* box() const { return static_cast<QPlainTextEdit*>(widget()); }

    bool readOnly() const override { return box()->isReadOnly(); }
    QString defaultName() const override { return hooks().nameOf ? hooks().nameOf(box()) : QString(); }
    // The document's own text, its paragraphs apart with "\n".
    QString whole() const {
        QString t = box()->document()->toRawText();
        t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        t.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return t;
    }
    std::size_t size() const override { return static_cast<std::size_t>(box()->document()->characterCount() - 1); }
    std::u16string slice(std::size_t from, std::size_t to) const override { return units(whole(), from, to); }
    a11y::TextRange lineAt(std::size_t pos) const override {
        const QTextBlock b = box()->document()->findBlock(static_cast<int>(pos));
        if (!b.isValid()) return TextAccessible::lineAt(pos);
        const auto from = static_cast<std::size_t>(b.position());
        return {from, std::min(size(), from + static_cast<std::size_t>(b.length()))};
    }

    // As typed: the document tells the program of the edit as of any other.
    void edit(std::size_t from, std::size_t to, const QString& text) override {
        QTextCursor c(box()->document());
        c.setPosition(static_cast<int>(from));
        c.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
        c.insertText(text);
    }
};

// ------------------------------------------------------------ frames, windows

class FrameAccessible final : public QAccessibleWidget {
public:
    explicit FrameAccessible(FrameBox* f) : QAccessibleWidget(f, QAccessible::Grouping) {}
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* box = qobject_cast<QLineEdit*>(object)) return new LineEditAccessible(box);
    if (auto* box = dynamic_cast<TextBox*>(object)) return new TextBoxAccessible(box);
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
    m << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(description));
    QDBusArgument about;
    about.beginStructure();
    about << bus.baseService() << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/null"));
    about.endStructure();
    m << QVariant::fromValue(about);
    bus.send(m);
}

}  // namespace gt::qt

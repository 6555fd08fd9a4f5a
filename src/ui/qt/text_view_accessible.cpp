#include "ui/qt/text_view_accessible.h"

#include <QAccessible>
#include <QScrollBar>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "runtime/text_buffer.h"
#include "runtime/text_display.h"
#include "ui/qt/text_accessible.h"
#include "ui/qt/text_view.h"

namespace gt::qt {

namespace {

std::function<QString(QWidget*)>& nameFunction() {
    static std::function<QString(QWidget*)> fn;
    return fn;
}

// A removal is told with the text it removed from this far around the
// caret, in a list too long to keep whole.
constexpr std::size_t kAround = a11y::TextSource::kAround;

class TextViewAccessible final : public TextAccessible, public QAccessible::ActivationObserver {
public:
    explicit TextViewAccessible(TextView* v) : TextAccessible(v, true) {
        remember();
        v->setAccessibilityNotifier([this](const A11yChange& c) { changed(c); });
        QAccessible::installActivationObserver(this);
    }
    ~TextViewAccessible() override {
        QAccessible::removeActivationObserver(this);
        // Only while the view is whole (not from inside its own destruction).
        if (TextView* v = view()) v->setAccessibilityNotifier({});
    }

    // A screen reader that starts listening finds the text around the caret
    // kept, for the first removal it is told of.
    void accessibilityActiveChanged(bool active) override {
        if (active) remember();
    }

    int cursorPosition() const override { return view() ? static_cast<int>(view()->caret()) : 0; }
    void setCursorPosition(int p) override {
        if (TextView* v = view()) v->select(clamp(p), clamp(p));
    }

    int selectionCount() const override { return view() && view()->caret() != view()->anchor() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || selectionCount() == 0) return;
        *start = static_cast<int>(std::min(view()->caret(), view()->anchor()));
        *end = static_cast<int>(std::max(view()->caret(), view()->anchor()));
    }
    void removeSelection(int index) override {
        if (TextView* v = view(); v && index == 0) v->select(v->caret(), v->caret());
    }
    void setSelection(int index, int start, int end) override {
        if (TextView* v = view(); v && index == 0) v->select(clamp(start), clamp(end));
    }

    QRect characterRect(int offset) const override {
        TextView* v = view();
        if (!v || offset < 0 || offset > characterCount()) return {};
        const QRect r = v->characterRect(static_cast<std::size_t>(offset));
        return QRect(v->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& global) const override {
        TextView* v = view();
        if (!v) return -1;
        const QPoint p = v->viewport()->mapFromGlobal(global);
        if (!v->viewport()->rect().contains(p)) return -1;
        return static_cast<int>(v->positionAt(p));
    }

    // Brings the range into view without moving the caret.
    void scrollToSubstring(int startIndex, int endIndex) override {
        TextView* v = view();
        if (!v || !v->buffer()) return;
        const std::size_t from = clamp(startIndex), to = std::max(from, clamp(endIndex));
        QScrollBar* vs = v->verticalScrollBar();
        const auto line = static_cast<long long>(v->buffer()->lineOf(from));
        const int page = std::max(1, vs->pageStep());
        if (line < vs->value() || line >= vs->value() + page) vs->setValue(static_cast<int>(line));
        QScrollBar* hs = v->horizontalScrollBar();
        const QRect a = v->characterRect(from), b = v->characterRect(to);
        const int width = v->viewport()->width();
        if (a.left() < 0 || b.right() > width)
            hs->setValue(hs->value() + a.left() - (b.right() - a.left() < width ? width / 4 : 0));
    }

private:
    TextView* view() const { return dynamic_cast<TextView*>(widget()); }
    const TextBuffer* buffer() const { return view() ? view()->buffer() : nullptr; }

    bool readOnly() const override { return !view() || view()->isReadOnly(); }
    QString defaultName() const override { return nameFunction() && view() ? nameFunction()(view()) : QString(); }
    std::size_t size() const override { return buffer() ? buffer()->units() : 0; }
    // As shown: a line break as "\n".
    std::u16string slice(std::size_t from, std::size_t to) const override {
        const TextBuffer* b = buffer();
        if (!b || to <= from) return {};
        std::u16string u = display::toDisplay(b->slice(from, to - from), u"\n");
        u.resize(std::min(u.size(), to - from));
        return u;
    }
    // From the buffer's own line table: a line holds its line break.
    a11y::TextRange lineAt(std::size_t pos) const override {
        const TextBuffer* b = buffer();
        if (!b) return {};
        const std::size_t n = b->units(), line = b->lineOf(std::min(pos, n));
        return {b->lineStart(line), line + 1 < b->lines() ? b->lineStart(line + 1) : n};
    }
    void edit(std::size_t from, std::size_t to, const QString& text) override {
        if (TextView* v = view()) v->replaceRange(from, to, text);
    }

    // ------------------------------------------------------------ announcing

    // What was last told, and the text around the caret as it was then: the
    // whole text while it is short, otherwise kAround units on each side of
    // the caret. A removal is told with the text it removed from there.
    // With no screen reader listening no text is kept (that would be a
    // slice of the text copied at every key): only what was last told.
    void remember() {
        count_ = size();
        caret_ = view() ? view()->caret() : 0;
        anchor_ = view() ? view()->anchor() : 0;
        if (!QAccessible::isActive()) {
            keptFrom_ = 0;
            kept_.clear();
        } else if (count_ <= kWholeCache) {
            keptFrom_ = 0;
            kept_ = range(0, count_);
        } else {
            const std::size_t lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
            keptFrom_ = lo > kAround ? lo - kAround : 0;
            kept_ = range(keptFrom_, std::min(count_, hi + kAround));
        }
    }

    QString removedText(std::size_t pos, std::size_t removed) const {
        const std::size_t n = std::min<std::size_t>(removed, kAccessibleTextCap);
        if (pos >= keptFrom_ && pos + n <= keptFrom_ + static_cast<std::size_t>(kept_.size()))
            return kept_.mid(static_cast<qsizetype>(pos - keptFrom_), static_cast<qsizetype>(n));
        return QString(static_cast<qsizetype>(n), QLatin1Char(' '));  // beyond what was kept: its length
    }

    // The notices of one change, told once the event that made it is over:
    // a button that empties the box and puts the focus there has the focus
    // told first, as a screen reader expects.
    struct Notice {
        enum Kind { Insert, Remove, Update, Caret, Selection } kind;
        int pos, end;
        QString removed, inserted;
    };

    void post(Notice n) {
        pending_.push_back(std::move(n));
        if (pending_.size() > 1) return;
        QTimer::singleShot(0, view(), [self = QPointer<TextView>(view())] {
            if (!self) return;
            if (auto* me = dynamic_cast<TextViewAccessible*>(QAccessible::queryAccessibleInterface(self.data())))
                me->flush();
        });
    }

    void flush() {
        TextView* v = view();
        std::vector<Notice> batch;
        batch.swap(pending_);
        if (!v || !QAccessible::isActive()) return;
        for (const Notice& n : batch) {
            switch (n.kind) {
            case Notice::Insert: {
                QAccessibleTextInsertEvent e(v, n.pos, n.inserted);
                QAccessible::updateAccessibility(&e);
                break;
            }
            case Notice::Remove: {
                QAccessibleTextRemoveEvent e(v, n.pos, n.removed);
                QAccessible::updateAccessibility(&e);
                break;
            }
            case Notice::Update: {
                QAccessibleTextUpdateEvent e(v, n.pos, n.removed, n.inserted);
                QAccessible::updateAccessibility(&e);
                break;
            }
            case Notice::Caret: {
                QAccessibleTextCursorEvent e(v, n.pos);
                QAccessible::updateAccessibility(&e);
                break;
            }
            case Notice::Selection: {
                QAccessibleTextSelectionEvent e(v, std::min(n.pos, n.end), std::max(n.pos, n.end));
                e.setCursorPosition(n.pos);
                QAccessible::updateAccessibility(&e);
                break;
            }
            }
        }
    }

    void changed(const A11yChange& c) {
        TextView* v = view();
        if (!v || !QAccessible::isActive()) {
            remember();
            return;
        }
        bool textChanged = false;
        if (c.kind == A11yChange::Text) {
            // The count before is ours: a change that replaced everything
            // says "all" rather than how much that was.
            const std::size_t pos = std::min(c.pos, count_);
            const std::size_t removed = std::min(c.removed, count_ - pos);
            const std::size_t now = size();
            const std::size_t inserted = std::min(c.inserted, now - std::min(pos, now));
            const QString gone = removed > 0 ? removedText(pos, removed) : QString();
            const QString added = range(pos, pos + inserted);
            const int at = static_cast<int>(pos);
            if (removed == 0 && inserted > 0) post({Notice::Insert, at, 0, {}, added});
            else if (inserted == 0 && removed > 0) post({Notice::Remove, at, 0, gone, {}});
            else if (removed > 0 || inserted > 0) post({Notice::Update, at, 0, gone, added});
            textChanged = removed > 0 || inserted > 0;
        }
        const std::size_t caret = v->caret(), anchor = v->anchor();
        const bool hadSelection = caret_ != anchor_;
        const bool selectionMoved = std::min(caret, anchor) != std::min(caret_, anchor_) ||
                                    std::max(caret, anchor) != std::max(caret_, anchor_);
        const bool caretMoved = caret != caret_;
        if (caretMoved) post({Notice::Caret, static_cast<int>(caret), 0, {}, {}});
        if (selectionMoved && (hadSelection || caret != anchor))
            post({Notice::Selection, static_cast<int>(caret), static_cast<int>(anchor), {}, {}});
        if (textChanged || (caretMoved && count_ > kWholeCache)) remember();
        else {
            caret_ = caret;
            anchor_ = anchor;
        }
    }

    // A text up to this long is kept whole for telling what a change removed.
    static constexpr std::size_t kWholeCache = 1 << 16;

    std::size_t count_ = 0, caret_ = 0, anchor_ = 0;  // as last announced
    std::size_t keptFrom_ = 0;
    QString kept_;
    std::vector<Notice> pending_;
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* v = dynamic_cast<TextView*>(object)) return new TextViewAccessible(v);
    return nullptr;
}

}  // namespace

void installTextViewAccessibility(std::function<QString(QWidget*)> nameOf) {
    nameFunction() = std::move(nameOf);
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

}  // namespace gt::qt

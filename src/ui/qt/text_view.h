// A multi-line text box that shows the core's TextBuffer as it is: it keeps
// no copy of the text, lays out only the lines in sight, and hands every
// edit to its owner as a change (position, units removed, text inserted),
// so a keystroke and a repaint cost the same in a line as in 200 MB.
//
// Lines do not wrap (a horizontal scroll bar reaches the long ones); the
// vertical scroll bar counts lines. Positions are the buffer's units with a
// line break as one unit. A lone CR, a lone LF and a NUL are shown as their
// visible symbols (text_display.h).
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QRect>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QTextLayout;

namespace gt {
class TextBuffer;
}

namespace gt::qt {

// A change screen readers are told of: the text (`removed` units at `pos`
// replaced by `inserted` units), or the caret or selection moved (`pos` is
// the caret).
struct A11yChange {
    enum Kind { Text, Caret } kind = Text;
    std::size_t pos = 0, removed = 0, inserted = 0;
};

class TextView final : public QAbstractScrollArea {
public:
    // The user's edit, in display form: a line break as "\n", the symbols as
    // themselves. The owner applies it to the buffer (or refuses it).
    using EditFn = std::function<void(std::size_t pos, std::size_t removed, const QString& inserted)>;

    explicit TextView(QWidget* parent);
    ~TextView() override;

    // The text shown; nullptr shows an empty box. The buffer must outlive
    // its use here.
    void setBuffer(const TextBuffer* buffer);
    void setEditHandler(EditFn fn) { onEdit_ = std::move(fn); }
    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }

    // The buffer changed under the view: a part of it (the caret and the
    // selection keep their place in the text), or all of it (shown from its
    // start).
    void textReplaced(std::size_t pos, std::size_t removed, std::size_t insertedUnits);
    void textReset();

    std::size_t caret() const { return caret_; }
    QString selectedText() const;

    // For screen readers. Positions are the buffer's units; the selection
    // is [min(anchor, caret), max(anchor, caret)).
    const TextBuffer* buffer() const { return buffer_; }
    std::size_t anchor() const { return anchor_; }
    // As the user's selection (the caret scrolled into view).
    void select(std::size_t anchor, std::size_t caret);
    // The character at `pos` and the position nearest a point, in the
    // viewport's coordinates.
    QRect characterRect(std::size_t pos) const;
    std::size_t positionAt(QPoint p) const;
    // An edit as the user makes one ("\n" a line break).
    void replaceRange(std::size_t from, std::size_t to, const QString& text) { edit(from, to, text); }
    // Called after every change of the text and every move of the caret.
    void setAccessibilityNotifier(std::function<void(const A11yChange&)> fn) { notify_ = std::move(fn); }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void changeEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    struct Line {
        std::size_t index = 0;
        std::size_t start = 0;  // position of its first character
        QString text;           // as shown, without the line break
        std::shared_ptr<QTextLayout> layout;
    };
    Line lineAt(std::size_t index) const;
    const std::vector<Line>& visibleLines() const;
    std::size_t lineCount() const;
    std::size_t units() const;
    qreal lineHeight() const;
    int pageLines() const;  // lines that fit whole
    QPointF origin() const;   // where the top visible line is drawn
    void announce(A11yChange::Kind kind, std::size_t pos, std::size_t removed = 0, std::size_t inserted = 0) const {
        if (notify_) notify_(A11yChange{kind, pos, removed, inserted});
    }

    void moveTo(std::size_t pos, bool keepAnchor, bool keepX = false);
    void edit(std::size_t from, std::size_t to, const QString& inserted, bool typing = false);
    void undo();
    QString textBetween(std::size_t from, std::size_t to) const;
    void removeSelection();
    std::size_t previousPosition(std::size_t pos, bool word) const;
    std::size_t nextPosition(std::size_t pos, bool word) const;
    void changed();  // the text or the view moved: lay out again
    void updateScrollBars();
    void ensureCaretVisible();
    void restartBlink();

    const TextBuffer* buffer_ = nullptr;
    EditFn onEdit_;
    std::function<void(const A11yChange&)> notify_;
    bool readOnly_ = false;
    std::size_t caret_ = 0, anchor_ = 0;
    qreal preferredX_ = -1;  // kept over up and down moves
    qreal widest_ = 0;       // widest line laid out so far
    bool caretShown_ = true;
    QBasicTimer blink_;
    // One step of undo, as the system's edit box keeps it: the last edit (a
    // run of typing counts as one), and undoing it again redoes it.
    struct UndoStep {
        bool valid = false;
        bool typing = false;  // more typed text right after it joins it
        std::size_t pos = 0;
        QString removed, inserted;  // display form
        std::size_t insertedUnits = 0;
    } undo_;
    bool editing_ = false;  // inside our own edit: the buffer's change is ours
    mutable std::vector<Line> visible_;
    mutable bool stale_ = true;
};

}  // namespace gt::qt

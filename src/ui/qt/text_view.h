// A multi-line text box that shows the core's text as it is: it keeps no
// copy of the text, lays out only the lines in sight and hands every key,
// click, clipboard and input-method event to the core's TextEditor, which
// holds the text, the selection and the undo. So a keystroke and a repaint
// cost the same in a line as in 200 MB, and both front ends edit alike.
//
// Lines do not wrap (a horizontal scroll bar reaches the long ones); the
// vertical scroll bar counts lines. Positions are the buffer's units with a
// line break as one unit. A lone CR, a lone LF and a NUL are shown as their
// visible symbols (text_display.h).
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/longest_line.h"
#include "runtime/text_change_notice.h"

class QPainter;
class QTextLayout;

namespace gt {
class TextBuffer;
}

namespace gt::qt {

// What a screen reader is told after each change of the text and each move
// of the caret.
using A11yChange = TextChangeNotice;

class TextView final : public QAbstractScrollArea {
public:
    // Runs the user's input on the editor as one of the program's events.
    using EditFn = std::function<void(const std::function<void(TextEditor&)>& input)>;

    explicit TextView(QWidget* parent);
    ~TextView() override;

    // The text shown; nullptr shows an empty box. The editor must outlive
    // its use here.
    void setEditor(TextEditor* editor, EditFn edit);
    // The core changed the text: show what changed (a new text from the
    // caret's place, a part arriving without moving the view).
    void showText();

    const TextBuffer* buffer() const;
    bool isReadOnly() const { return readOnly(); }
    std::size_t caret() const;
    std::size_t anchor() const;
    void select(std::size_t anchor, std::size_t caret);
    void replaceRange(std::size_t from, std::size_t to, const QString& text);
    QRect characterRect(std::size_t pos) const;
    std::size_t positionAt(QPoint p) const;
    QString selectedText() const;
    void setAccessibilityNotifier(std::function<void(const A11yChange&)> fn) { a11y_ = std::move(fn); }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void changeEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // A line as laid out. A long line is laid out only in part, around what
    // is in sight: `text` holds its characters from `from` on, drawn from
    // `x0`; what comes before them is reckoned by the font's average width.
    struct Line {
        std::size_t index = 0;
        std::size_t start = 0;   // position of its first character
        std::size_t length = 0;  // its characters, without the line break
        std::size_t from = 0;    // the first character of `text`
        qreal x0 = 0;            // where that one is drawn along the line
        QString text;            // as shown, without the line break
        std::shared_ptr<QTextLayout> layout;
        // The x of the cursor before character `col` of the line, and the
        // character before which x falls (both clamped to what is laid out).
        qreal x(std::size_t col) const;
        std::size_t column(qreal x) const;
        qreal width() const;
    };
    class Measure;
    // Line `index`, laid out around character `around` when it is long
    // (by default around what the view shows).
    Line lineAt(std::size_t index, std::size_t around = SIZE_MAX) const;
    Line lineWith(std::size_t index, std::size_t pos) const;
    Line makeLine(std::size_t index, std::size_t start, std::size_t length, std::size_t around) const;
    std::size_t viewColumn() const;  // the character at the view's left edge, reckoned
    const std::vector<Line>& visibleLines() const;
    std::size_t lineCount() const;
    qreal lineHeight() const;
    int pageLines() const;   // lines that fit whole
    QPointF origin() const;  // where the top visible line is drawn
    bool readOnly() const;
    void drawSymbols(QPainter& p, const Line& l, QPointF at, std::size_t selFrom, std::size_t selTo) const;

    // Runs `input` on the editor, then shows what it did.
    void input(const std::function<void(TextEditor&)>& fn, bool scroll = true);
    void pasteText(const QString& text);
    class Clipboard;
    void changed();  // the text or the view moved: lay out again
    void updateScrollBars();
    void ensureCaretVisible();
    void restartBlink();
    void dragTo(QPoint p);
    void offerSelection();  // the X11 primary selection
    void showMenu(QPoint at);

    void tell(const TextChangeNotices& notices);
    TextEditor* editor_ = nullptr;
    EditFn edit_;
    std::function<void(const A11yChange&)> a11y_;
    qreal widest_ = 0;  // widest line laid out so far
    LongestLineWidth<qreal> longest_;
    qreal longestWidth();
    bool caretShown_ = true;
    QBasicTimer blink_;
    QBasicTimer dragScroll_;  // while a drag is held past an edge
    QPoint dragPoint_;
    bool dragging_ = false;
    mutable std::vector<Line> visible_;
    mutable bool stale_ = true;
};

}  // namespace gt::qt

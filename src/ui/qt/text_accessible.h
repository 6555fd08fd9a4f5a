// What every text object of ours shares with screen readers: the one-line
// boxes (box_accessible.h), the multi-line boxes and the notepad's view
// (text_view_accessible.h). One base answers the role, states, name and
// value, the text by character, word, sentence and line from the core's
// boundary rules (runtime/accessible_text.h), and the editable-text
// interface; each kind gives its text, caret, selection and geometry.
#pragma once

#include <QAccessibleWidget>
#include <QString>

#include "runtime/accessible_text.h"

namespace gt::qt {

// The most text handed out in one answer (the whole value, or one range):
// a screen reader reads a long text by lines and words, and a bigger answer
// would not fit in one message of the session bus anyway.
constexpr int kAccessibleTextCap = 1 << 20;

class TextAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface,
                       protected a11y::TextSource {
public:
    TextAccessible(QWidget* w, bool multiLine);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& s) override;

    int characterCount() const override;
    QString text(int start, int end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    // One selection only, as in any text box.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // One look for the whole text.
    QString attributes(int offset, int* start, int* end) const override;

    void deleteText(int start, int end) override { change(start, end, {}); }
    void insertText(int offset, const QString& text) override { change(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override { change(start, end, text); }

protected:
    virtual bool readOnly() const = 0;
    // The name when none is set on the widget: its label's text.
    virtual QString defaultName() const = 0;
    // Replaces [from, to) as the user's own edit; never for a read-only text.
    virtual void edit(std::size_t from, std::size_t to, const QString& text) = 0;

    // An offset of AT-SPI's within the text.
    std::size_t clamp(int offset) const;
    // The text of [from, to), at most kAccessibleTextCap units of it.
    QString range(std::size_t from, std::size_t to) const;

private:
    enum class Which { Before, At, After };
    QString answer(int offset, QAccessible::TextBoundaryType type, Which which, int* start, int* end) const;
    void change(int start, int end, const QString& text);
    bool multiLine_;
};

}  // namespace gt::qt

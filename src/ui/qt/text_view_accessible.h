// What screen readers see of the notepad's TextView: an editable text with
// Qt's accessible text and editable-text interfaces (AT-SPI on Linux), and
// the text and caret changes the view reports, announced as Qt's own text
// boxes announce theirs.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace gt::qt {

// Registers the factory of every TextView's accessible object (once the
// QApplication exists). `nameOf` gives a view's name, the text of the label
// that goes with it; empty for none. Called again, it only changes `nameOf`.
void installTextViewAccessibility(std::function<QString(QWidget* view)> nameOf);

// The most text handed out in one answer (the whole value, or one range):
// a screen reader reads a list by lines and words, and a bigger answer
// would not fit in one message of the session bus anyway.
constexpr int kAccessibleTextCap = 1 << 20;

}  // namespace gt::qt

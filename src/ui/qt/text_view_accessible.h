// What screen readers see of the notepad's TextView: an editable text on the
// shared text object (text_accessible.h), its lines from the list's own
// line table, and the text and caret changes the view reports, announced as
// Qt's own text boxes announce theirs.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace gt::qt {

// Registers the factory of every TextView's accessible object (once the
// QApplication exists). `nameOf` gives a view's name, the text of the label
// that goes with it; empty for none. Called again, it only changes `nameOf`.
void installTextViewAccessibility(std::function<QString(QWidget* view)> nameOf);

}  // namespace gt::qt

// What screen readers see of the one-line boxes (QLineEdit), the frames and
// the windows, beside the notepad's view (text_view_accessible.h).
//
// A one-line box answers every text query from the core's boundary rules
// (runtime/accessible_text.h), not from Qt's own line-edit interface, whose
// word query at the end of a text never returns. It is named after its
// label, and its changes are told as GTK's boxes tell them: the removed text
// as it was, the caret and the selection. What the program writes into a box
// is told at the pace of runtime/announce_pace.h, so that a readout the
// program keeps rewriting does not bury everything else; what the user
// types is told at once.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace gt::qt {

// Registers the accessible objects of the one-line boxes, frames and form
// windows (once the QApplication exists). `nameOf` gives a box's name;
// `readWhole` tells whether a form window is read whole when it opens (a
// window with nothing to focus), for a form window. Called again, it only
// changes the functions.
void installBoxAccessibility(std::function<QString(QWidget* box)> nameOf,
                             std::function<bool(QWidget* window)> readWhole);

// Tells screen readers of every change of `box` from now on, as described
// above. Qt's own notices for the box are held back.
void announceLineEdit(QLineEdit* box);

// Sets the text of `box` as the program's own (told at the readout pace).
void setLineEditText(QLineEdit* box, const QString& text);

// Sets the description of `w` and tells screen readers the new text. Qt
// 6.4's own notice of a changed description carries the object where the
// text belongs, which Orca cannot speak: the notice is sent with the text on
// Qt's own connection to the accessibility bus, and Qt's is held back.
void setAccessibleDescription(QWidget* w, const QString& description);

}  // namespace gt::qt

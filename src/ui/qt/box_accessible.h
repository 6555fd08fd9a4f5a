// What screen readers see of the one-line boxes (QLineEdit), the multi-line
// ones (the help box and the reference texts), the frames and the windows,
// beside the notepad's view (text_view_accessible.h).
//
// A box answers every text query from the core's boundary rules on the
// shared text object (text_accessible.h), not from Qt's own interfaces: the
// line edit's word query at the end of a text never returns, and the
// multi-line one gives other ranges than GTK's. A box is named after its
// label. A one-line box's changes are told as GTK's boxes tell them: the
// removed text as it was, the caret and the selection. What the program writes into a box
// is told at the pace of runtime/announce_pace.h, so that a readout the
// program keeps rewriting does not bury everything else; what the user
// types is told at once.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace gt::qt {

// Registers the accessible objects of the boxes, frames and form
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

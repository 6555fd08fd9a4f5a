// Where the platforms' own multi-line text boxes differ, which way a box of
// ours goes: how a line break counts in positions, and what Tab does.
#pragma once

namespace gt {

struct EditConventions {
    int lineBreakUnits = 1;
    // Qt's and GTK's multi-line boxes: Tab types a tab, Ctrl+Tab and
    // Ctrl+Shift+Tab leave the box. A multi-line edit box in a Windows form:
    // Tab and Shift+Tab leave it, Ctrl+Tab types a tab.
    bool tabTypes = true;

    static EditConventions x11() { return {1, true}; }
    static EditConventions windows() { return {2, false}; }
};

}  // namespace gt

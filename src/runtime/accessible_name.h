// Which label names a control for screen readers, on both front ends: the
// label placed right before it in the window's design, in the same
// container, as a form designer puts a caption before its box. The
// label's text at the moment of asking is the name.
#pragma once

#include "runtime/design.h"

namespace gt {

// The slot of the label that names the control in `slot`, or -1.
inline int labelSlotOf(const FormDesign& d, int slot) {
    if (slot <= 0 || slot >= static_cast<int>(d.controls.size())) return -1;
    const ControlDesign& before = d.controls[static_cast<std::size_t>(slot - 1)];
    const ControlDesign& self = d.controls[static_cast<std::size_t>(slot)];
    if (before.kind != ControlKind::Label || before.container != self.container) return -1;
    return slot - 1;
}

// Whether a window is read whole to a screen reader when it opens: one with
// nothing that takes the focus (a key legend) is read as a dialog's text is,
// and Tab walks its labels.
inline bool readWholeWhenShown(const FormDesign& d) {
    for (const ControlDesign& c : d.controls)
        if (c.takesFocus()) return false;
    return true;
}

}  // namespace gt

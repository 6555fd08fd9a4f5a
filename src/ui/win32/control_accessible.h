// What screen readers see of the standard controls on Windows (edit boxes
// and buttons): the system's own accessible object for the control, with
// the name and description the program gives: a box named after the label
// the design puts before it, a button described by its hover help.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace gt::win32 {

struct ControlTexts {
    std::function<std::wstring(HWND control)> name;         // empty: the system's own
    std::function<std::wstring(HWND control)> description;  // empty: none
};

void setControlAccessibleTexts(ControlTexts texts);

// The answer to WM_GETOBJECT for OBJID_CLIENT of a standard control (`wp`
// as the message gives it); 0 when the system's object could not be had, so
// that the control answers as it would without us.
LRESULT controlAccessibleObject(HWND control, WPARAM wp);

// Tells screen readers (EVENT_OBJECT_DESCRIPTIONCHANGE) when the control's
// description is no longer the one told last (the macro's profile buttons);
// the first call for a control only notes its description.
void descriptionMayHaveChanged(HWND control);

}  // namespace gt::win32

// What screen readers see of the notepad's TextView on Windows: for
// WM_GETOBJECT (OBJID_CLIENT) an accessible object of role "editable text"
// whose value is the text, with its state, place and focus; what a window
// answers besides comes from the system's own object for a window. Text
// changes and selection moves are told through NotifyWinEvent; the caret is
// the system caret, which the view keeps at the insertion point.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace gt::win32 {

class TextView;

// The answer to WM_GETOBJECT for OBJID_CLIENT (`wp` as the message gives it).
LRESULT accessibleObject(TextView& view, HWND hwnd, WPARAM wp);

// A view's name, the text of the label that goes with it; empty for none.
void setTextViewAccessibleNames(std::function<std::wstring(HWND view)> nameOf);

// The most text handed out as the value: a screen reader reads a list by
// lines, and a whole 200 MB list would be copied across processes.
constexpr std::size_t kAccessibleValueCap = std::size_t{1} << 20;

}  // namespace gt::win32

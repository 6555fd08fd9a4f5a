// The colours and fonts the program's windows are drawn in, named once for
// every window's design table. Colours are 0x00BBGGRR.
#pragma once

#include "runtime/design.h"

namespace gt::look {

constexpr Color kBlack = 0x00000000;
constexpr Color kWhite = 0x00FFFFFF;
constexpr Color kDarkGrey = 0x00404040;  // read-only boxes on a black window
constexpr Color kGrey = 0x00808080;      // the macro window's editable boxes
constexpr Color kRed = 0x000000FF;

// The one face besides the default dialog font.
constexpr const char* kArial = "Arial";
constexpr double kArialSize = 8.25;

}  // namespace gt::look

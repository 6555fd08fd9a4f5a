// The shared build of the five text reference windows: a black fixed tool
// window holding one multi-line text box, Text1, whose initial content is a
// reference text shipped with the program.
#pragma once

#include <string_view>

#include "runtime/design.h"

namespace gt {

struct TextWindowSpec {
    const char* name;
    const char* caption;
    int clientWidth, clientHeight;  // twips
    int textWidth, textHeight;      // twips; Text1 sits at 120, 120
    std::string_view asset;         // under assets/, Windows-1252
    bool editable;                  // edits live only while the window is loaded
};

FormDesign textWindowDesign(const TextWindowSpec& spec);

}  // namespace gt

// What the two key legend windows share: a fixed single-border window shown
// in the task bar, holding one array of left-aligned labels, Label1.
#pragma once

#include <span>

#include "runtime/design.h"

namespace gt {

struct LegendRow {
    int index;  // in the Label1 array
    const char* caption;
    int top, width;  // twips; every label sits at left 120 and is 255 high
};

FormDesign legendDesign(const char* name, const char* caption, int clientHeight,
                        std::span<const LegendRow> rows);

}  // namespace gt

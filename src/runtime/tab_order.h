// The order in which Tab walks a window's controls, on both front ends: the
// window gets its first focus from it, the Linux renderer chains its widgets
// by it, and the Windows renderer moves the focus along it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "runtime/accessible_name.h"
#include "runtime/design.h"

namespace gt {

// The slots Tab visits: every control that can take the focus and has a tab
// index, lowest index first; controls with the same index keep the order of
// the design.
inline std::vector<int> tabOrder(const FormDesign& d) {
    std::vector<int> order;
    for (std::size_t i = 0; i < d.controls.size(); ++i)
        if (d.controls[i].takesFocus() && d.controls[i].tabIndex >= 0) order.push_back(static_cast<int>(i));
    std::stable_sort(order.begin(), order.end(), [&d](int a, int b) {
        return d.controls[static_cast<std::size_t>(a)].tabIndex < d.controls[static_cast<std::size_t>(b)].tabIndex;
    });
    return order;
}

// The slots Tab walks: the tab order; in a window with nothing that takes
// the focus (a key legend, read whole when it opens), its labels in the
// design's order, so that a screen reader reads each line as the focus
// reaches it. The window's first focus stays the tab order's.
inline std::vector<int> tabWalk(const FormDesign& d) {
    if (!readWholeWhenShown(d)) return tabOrder(d);
    std::vector<int> labels;
    for (std::size_t i = 0; i < d.controls.size(); ++i)
        if (d.controls[i].kind == ControlKind::Label) labels.push_back(static_cast<int>(i));
    return labels;
}

// Where Tab goes from the control in slot `from` along `order` (the slots of
// the tab order that can take the focus now): the next one, going round from
// the last to the first; Shift+Tab (`backwards`) the one before. From a
// control outside the order, or from the window itself (-1), Tab goes to the
// first and Shift+Tab to the last. -1 when the order is empty.
inline int nextInTabOrder(const std::vector<int>& order, int from, bool backwards) {
    if (order.empty()) return -1;
    const auto it = std::find(order.begin(), order.end(), from);
    if (it == order.end()) return backwards ? order.back() : order.front();
    const std::size_t at = static_cast<std::size_t>(it - order.begin());
    const std::size_t n = order.size();
    return order[backwards ? (at + n - 1) % n : (at + 1) % n];
}

}  // namespace gt

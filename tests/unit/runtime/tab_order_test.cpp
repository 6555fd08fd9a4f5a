// The order Tab walks a window's controls in, and one step along it.
#include <gtest/gtest.h>

#include "runtime/tab_order.h"

using namespace gt;

namespace {

ControlDesign control(ControlKind kind, const char* name, int tabIndex) {
    ControlDesign c;
    c.kind = kind;
    c.name = name;
    c.tabIndex = tabIndex;
    return c;
}

}  // namespace

TEST(TabOrder, FocusableControlsByTabIndexTiesInDesignOrder) {
    FormDesign d;
    d.controls = {
        control(ControlKind::Label, "lbl", 0),       // 0: a label takes no focus, whatever its index
        control(ControlKind::Button, "cmdB", 3),     // 1
        control(ControlKind::TextBox, "txt", 1),     // 2
        control(ControlKind::Frame, "Frame1", 2),    // 3: nor does a frame
        control(ControlKind::CheckBox, "chk", 3),    // 4: the same index as cmdB, after it in the design
        control(ControlKind::Button, "cmdOut", -1),  // 5: no tab index, not in the order
        control(ControlKind::Button, "cmdA", 2),     // 6
        control(ControlKind::Timer, "Timer1", 0),    // 7
    };
    EXPECT_EQ(tabOrder(d), (std::vector<int>{2, 6, 1, 4}));
    EXPECT_TRUE(tabOrder(FormDesign{}).empty());
}

TEST(TabOrder, TabAndShiftTabGoRoundTheOrder) {
    const std::vector<int> order = {4, 1, 7};
    const struct {
        int from;
        bool backwards;
        int to;
    } cases[] = {
        {4, false, 1}, {1, false, 7}, {7, false, 4},  // the last goes round to the first
        {4, true, 7},  {7, true, 1},  {1, true, 4},   // and back
        {-1, false, 4}, {-1, true, 7},                // from the window itself
        {9, false, 4}, {9, true, 7},                  // from a control outside the order
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextInTabOrder(order, c.from, c.backwards), c.to) << c.from << (c.backwards ? " back" : "");
    EXPECT_EQ(nextInTabOrder({3}, 3, false), 3);
    EXPECT_EQ(nextInTabOrder({3}, 3, true), 3);
    EXPECT_EQ(nextInTabOrder({}, 3, false), -1);
}

TEST(TabOrder, AWindowWithNothingToFocusIsWalkedByItsLabels) {
    // A key legend: its lines in the design's order, whatever their indexes.
    FormDesign legend;
    legend.controls = {
        control(ControlKind::Label, "Label1", -1),
        control(ControlKind::Timer, "Timer1", 0),
        control(ControlKind::Label, "Label2", 5),
        control(ControlKind::Label, "Label3", 1),
    };
    EXPECT_EQ(tabWalk(legend), (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(tabOrder(legend).empty());  // its first focus stays none
    // One control to focus, and the labels are passed over again.
    FormDesign window = legend;
    window.controls.push_back(control(ControlKind::Button, "cmd", 0));
    EXPECT_EQ(tabWalk(window), (std::vector<int>{4}));
}

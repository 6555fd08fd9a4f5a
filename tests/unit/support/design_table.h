// A window's design checked against a table written from its description:
// one row per control, what each shows and how it is drawn. Where controls
// are and the rules every design keeps (inside the window, none over
// another, tab indexes without gaps) are checked for all windows at once in
// tests/unit/designs; a window's own test states the orders and places a
// user or an end-to-end script relies on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runtime/design.h"
#include "runtime/tab_order.h"

namespace gt::test {

struct WindowRow {
    const char* caption;
    int clientWidth, clientHeight;
    std::optional<Color> backColor;
};

struct ControlRow {
    const char* name;
    int index;
    ControlKind kind;
    const char* text;
    std::optional<Color> fore;  // empty: the system colour
    std::optional<Color> back;
    bool transparent = false;
    bool multiLine = false, readOnly = false, hScroll = false, vScroll = false;
    Alignment alignment = Alignment::Left;
    const char* font = "";  // empty: the default font
    double fontSize = 0;
    const char* container = "";  // empty: the window
};

struct TimerRow {
    const char* name;
    int interval;
    bool enabled;
};

// The small tool windows: fixed tool-window border, no icon, not in the task
// bar, placed by the system. Every control of the design has its row.
inline void expectToolWindow(const FormDesign& d, const WindowRow& w,
                             const std::vector<ControlRow>& rows,
                             const std::vector<TimerRow>& timers) {
    EXPECT_EQ(d.caption, w.caption);
    EXPECT_EQ(d.border, BorderKind::FixedToolWindow);
    EXPECT_EQ(d.clientWidth, w.clientWidth);
    EXPECT_EQ(d.clientHeight, w.clientHeight);
    EXPECT_EQ(d.backColor, w.backColor);
    EXPECT_FALSE(d.hasIcon);
    EXPECT_FALSE(d.showInTaskbar);
    EXPECT_EQ(d.startPosition, StartPosition::WindowsDefault);
    EXPECT_EQ(d.controls.size(), rows.size() + timers.size());
    for (const ControlRow& r : rows) {
        SCOPED_TRACE(std::string(r.name) + "(" + std::to_string(r.index) + ")");
        const int slot = d.slotOf(r.name, r.index);
        ASSERT_GE(slot, 0);
        const ControlDesign& c = d.controls[static_cast<std::size_t>(slot)];
        EXPECT_EQ(c.kind, r.kind);
        EXPECT_EQ(c.text, r.text);
        EXPECT_EQ(c.foreColor, r.fore);
        EXPECT_EQ(c.backColor, r.back);
        EXPECT_EQ(c.transparent, r.transparent);
        EXPECT_EQ(c.multiLine, r.multiLine);
        EXPECT_EQ(c.readOnly, r.readOnly);
        EXPECT_EQ(c.hScroll, r.hScroll);
        EXPECT_EQ(c.vScroll, r.vScroll);
        EXPECT_EQ(c.alignment, r.alignment);
        EXPECT_EQ(c.fontName, r.font);
        EXPECT_EQ(c.fontSize, r.fontSize);
        EXPECT_EQ(c.container, r.container);
    }
    for (const TimerRow& t : timers) {
        SCOPED_TRACE(t.name);
        const int slot = d.slotOf(t.name);
        ASSERT_GE(slot, 0);
        const ControlDesign& c = d.controls[static_cast<std::size_t>(slot)];
        EXPECT_EQ(c.kind, ControlKind::Timer);
        EXPECT_EQ(c.interval, t.interval);
        EXPECT_EQ(c.enabled, t.enabled);
    }
}

// A control as the tests name it: "Label1(0)" for a member of an array.
inline std::string nameOf(const ControlDesign& c) {
    return c.index < 0 ? c.name : c.name + "(" + std::to_string(c.index) + ")";
}

// The controls that take the focus, in the order Tab walks them (the
// core's tab order, by name): the first has the focus when the window opens.
inline std::vector<std::string> tabOrder(const FormDesign& d) {
    std::vector<std::string> names;
    for (const int slot : gt::tabOrder(d)) names.push_back(nameOf(d.controls[static_cast<std::size_t>(slot)]));
    return names;
}

// The control a click lands on at a point of the client area, given in
// pixels at 96 dpi as the end-to-end scripts give their clicks: the one
// control of the window (not inside a container) whose box holds the point;
// empty where none does or where two share it.
inline std::string controlAt(const FormDesign& d, int x, int y) {
    const int tx = x * 15, ty = y * 15;
    std::string found;
    int hits = 0;
    for (const ControlDesign& c : d.controls) {
        if (c.kind == ControlKind::Timer || c.kind == ControlKind::Line || !c.container.empty()) continue;
        if (tx >= c.left && tx < c.left + c.width && ty >= c.top && ty < c.top + c.height) {
            found = nameOf(c);
            ++hits;
        }
    }
    return hits == 1 ? found : std::string();
}

// The control whose box holds the whole of a rectangle given as the
// screenshot checks give it (pixels at 96 dpi: x, y, width, height), of the
// window's own controls; empty where none does. Neighbours share at most a
// seam, so at most one holds a rectangle wider than it.
inline std::string controlHolding(const FormDesign& d, int x, int y, int w, int h) {
    const int left = x * 15, top = y * 15, right = (x + w) * 15, bottom = (y + h) * 15;
    std::string found;
    int hits = 0;
    for (const ControlDesign& c : d.controls) {
        if (c.kind == ControlKind::Timer || c.kind == ControlKind::Line || !c.container.empty()) continue;
        if (left >= c.left && top >= c.top && right <= c.left + c.width && bottom <= c.top + c.height) {
            found = nameOf(c);
            ++hits;
        }
    }
    return hits == 1 ? found : std::string();
}

}  // namespace gt::test

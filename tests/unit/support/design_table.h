// A window's design checked against a table written from its description:
// one row per control, every setting a renderer draws from.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/design.h"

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
    int l, t, w, h;
    int tab;
    std::optional<Color> fore;  // empty: the system colour
    std::optional<Color> back;
    bool transparent = false;
    bool multiLine = false, readOnly = false, hScroll = false, vScroll = false;
    Alignment alignment = Alignment::Left;
    const char* font = "";  // empty: the default font
    double fontSize = 0;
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
        EXPECT_EQ(c.left, r.l);
        EXPECT_EQ(c.top, r.t);
        EXPECT_EQ(c.width, r.w);
        EXPECT_EQ(c.height, r.h);
        EXPECT_EQ(c.tabIndex, r.tab);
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
        EXPECT_TRUE(c.container.empty());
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

}  // namespace gt::test

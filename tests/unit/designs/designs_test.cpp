// What holds for every window's design: each control inside what holds it,
// no two controls on top of each other, a tab order without gaps, names a
// handler can be bound by, and settings that make sense for the kind of
// control. The few places where a design means to break a rule are listed
// below with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "forms/macro/frmMacro.h"
#include "forms/macro/frmMacroGM.h"
#include "forms/macro/frmMacroUsuario.h"
#include "forms/menu/frmCargar.h"
#include "forms/menu/frmMain.h"
#include "forms/notepad/frmQuests.h"
#include "forms/pcinfo/frmInfo.h"
#include "forms/reference/frmComandos.h"
#include "forms/reference/frmConfigurar.h"
#include "forms/reference/frmCreditos.h"
#include "forms/reference/frmMapa.h"
#include "forms/reference/frmNPC.h"
#include "forms/reference/frmNPC_hostiles.h"
#include "forms/reference/frmObjetos.h"
#include "forms/reference/frmReglamento.h"
#include "forms/stopwatch/frmContador.h"

using namespace gt;

namespace {

const std::vector<const FormDesign*>& allDesigns() {
    static const std::vector<const FormDesign*> d = {
        &frmCargar::Design(),   &frmMain::Design(),         &frmMacro::Design(),        &frmMacroUsuario::Design(),
        &frmMacroGM::Design(),  &frmContador::Design(),     &frmQuests::Design(),       &frmInfo::Design(),
        &frmComandos::Design(), &frmReglamento::Design(),   &frmNPC::Design(),          &frmNPC_hostiles::Design(),
        &frmObjetos::Design(),  &frmMapa::Design(),         &frmCreditos::Design(),     &frmConfigurar::Design(),
    };
    return d;
}

// One pixel at 96 dpi. Rows and columns of controls are laid out at a pitch
// this much shorter than the controls, so neighbours share their edge pixel
// (the main menu's buttons, the stopwatch's counters and buttons, the
// notepad's buttons): an overlap this thin is a seam, not a control over
// another.
constexpr int kSeam = 15;

// Controls that are meant to lie partly over another, beyond a seam.
struct DesignedOverlap {
    const char* window;
    const char* a;
    const char* b;
    const char* why;
};
const DesignedOverlap kDesignedOverlaps[] = {
    {"frmMacro", "Line1", "Command2", "the bracket starts under the button's right end; lines are drawn beneath controls"},
    {"frmMacro", "Line2", "Command1", "the same, from the other profile button"},
    {"frmMacro", "Label1(0)", "MouseX", "the \"X:\" label is wider than its caption and reaches under the box beside it"},
    {"frmMacro", "Label1(1)", "MouseY", "the same for \"Y:\""},
};

// Controls that are meant to reach past what holds them.
struct DesignedOverhang {
    const char* window;
    const char* control;
    const char* why;
};
const DesignedOverhang kDesignedOverhangs[] = {
    {"frmMapa", "map", "75 twips wider and 90 taller than the client area: its right and bottom edges stay hidden"},
    {"frmCreditos", "Picture1", "233 pixels tall in a client area of 232: it reaches 15 twips below it"},
};

std::string label(const ControlDesign& c) {
    return c.index < 0 ? c.name : c.name + "(" + std::to_string(c.index) + ")";
}

bool hasArea(const ControlDesign& c) { return c.kind != ControlKind::Timer && c.kind != ControlKind::Line; }

struct Box {
    int left, top, right, bottom;
};

Box boxOf(const ControlDesign& c) { return {c.left, c.top, c.left + c.width, c.top + c.height}; }

// What holds a control: the window's client area, or its container's box.
Box roomOf(const FormDesign& d, const ControlDesign& c) {
    if (c.container.empty()) return {0, 0, d.clientWidth, d.clientHeight};
    const int slot = d.slotOf(c.container);
    if (slot < 0) return {0, 0, 0, 0};
    const ControlDesign& holder = d.controls[static_cast<std::size_t>(slot)];
    return {0, 0, holder.width, holder.height};
}

bool inside(const Box& b, const Box& room) {
    return b.left >= room.left && b.top >= room.top && b.right <= room.right && b.bottom <= room.bottom;
}

bool pointInside(int x, int y, const Box& room) {
    return x >= room.left && y >= room.top && x <= room.right && y <= room.bottom;
}

// How far two boxes overlap: the thinner of the two extents of their common
// part, 0 when they only touch or lie apart.
int overlap(const Box& a, const Box& b) {
    const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? std::min(w, h) : 0;
}

// Whether a line (x1, y1, x2, y2 in the design) passes through the inside of
// a box: its part strictly within all four edges is not empty. Touching an
// edge, as a line drawn up to a box does, is not crossing it.
bool crosses(const ControlDesign& line, const Box& b) {
    const double x = line.left, y = line.top, dx = line.width - x, dy = line.height - y;
    double from = 0, to = 1;
    // Keeps the part of the line where p * t < q.
    auto keep = [&](double p, double q) {
        if (p == 0) return q > 0;
        const double t = q / p;
        if (p < 0) from = std::max(from, t);
        else to = std::min(to, t);
        return true;
    };
    return keep(-dx, x - b.left) && keep(dx, b.right - x) && keep(-dy, y - b.top) && keep(dy, b.bottom - y) &&
           from < to;
}

// Whether two controls of a window lie over one another beyond a seam.
bool onTopOfEachOther(const ControlDesign& a, const ControlDesign& b) {
    if (a.kind == ControlKind::Line && b.kind == ControlKind::Line) return false;  // strokes of one drawing
    if (a.kind == ControlKind::Line) return crosses(a, boxOf(b));
    if (b.kind == ControlKind::Line) return crosses(b, boxOf(a));
    return overlap(boxOf(a), boxOf(b)) > kSeam;
}

bool listedOverlap(const FormDesign& d, const ControlDesign& a, const ControlDesign& b) {
    for (const DesignedOverlap& o : kDesignedOverlaps)
        if (d.name == o.window && ((label(a) == o.a && label(b) == o.b) || (label(a) == o.b && label(b) == o.a)))
            return true;
    return false;
}

bool listedOverhang(const FormDesign& d, const ControlDesign& c) {
    for (const DesignedOverhang& o : kDesignedOverhangs)
        if (d.name == o.window && label(c) == o.control) return true;
    return false;
}

const ControlDesign* find(const FormDesign& d, const std::string& label_) {
    for (const ControlDesign& c : d.controls)
        if (label(c) == label_) return &c;
    return nullptr;
}

const FormDesign* findWindow(const std::string& name) {
    for (const FormDesign* d : allDesigns())
        if (d->name == name) return d;
    return nullptr;
}

// Every window the program has is here: one design for each window header.
TEST(Designs, EveryWindowIsCheckedOnceUnderItsOwnName) {
    std::set<std::string> headers;
    std::stringstream list(GT_WINDOW_HEADERS);
    for (std::string name; std::getline(list, name, ',');) headers.insert(name);
    std::set<std::string> names;
    for (const FormDesign* d : allDesigns()) EXPECT_TRUE(names.insert(d->name).second) << d->name << " twice";
    EXPECT_EQ(names, headers);
}

TEST(Designs, EachControlLiesInsideWhatHoldsIt) {
    for (const FormDesign* d : allDesigns()) {
        SCOPED_TRACE(d->name);
        EXPECT_GT(d->clientWidth, 0);
        EXPECT_GT(d->clientHeight, 0);
        for (const ControlDesign& c : d->controls) {
            SCOPED_TRACE(label(c));
            const Box room = roomOf(*d, c);
            if (c.kind == ControlKind::Line) {
                EXPECT_TRUE(pointInside(c.left, c.top, room) && pointInside(c.width, c.height, room));
                continue;
            }
            if (!hasArea(c)) continue;
            EXPECT_GT(c.width, 0);
            EXPECT_GT(c.height, 0);
            const bool listed = listedOverhang(*d, c);
            EXPECT_NE(inside(boxOf(c), room), listed)
                << (listed ? "listed as reaching out, but inside" : "reaches out of what holds it");
        }
    }
    for (const DesignedOverhang& o : kDesignedOverhangs) {
        const FormDesign* d = findWindow(o.window);
        ASSERT_NE(d, nullptr) << o.window;
        EXPECT_NE(find(*d, o.control), nullptr) << o.window << "." << o.control;
    }
}

// Containers hold what is drawn on them, and come first: the front ends
// make the controls in the design's order and put each into its container.
TEST(Designs, EachContainerIsAFrameOrPictureBoxBeforeWhatItHolds) {
    for (const FormDesign* d : allDesigns()) {
        SCOPED_TRACE(d->name);
        for (std::size_t i = 0; i < d->controls.size(); ++i) {
            const ControlDesign& c = d->controls[i];
            if (c.container.empty()) continue;
            SCOPED_TRACE(label(c));
            const int holder = d->slotOf(c.container);
            ASSERT_GE(holder, 0) << "no control " << c.container;
            const ControlKind kind = d->controls[static_cast<std::size_t>(holder)].kind;
            EXPECT_TRUE(kind == ControlKind::Frame || kind == ControlKind::PictureBox);
            EXPECT_LT(static_cast<std::size_t>(holder), i);
            EXPECT_NE(c.kind, ControlKind::Timer);
        }
    }
}

TEST(Designs, NoControlLiesOverAnotherUnlessListed) {
    for (const FormDesign* d : allDesigns()) {
        SCOPED_TRACE(d->name);
        const auto& cs = d->controls;
        for (std::size_t i = 0; i < cs.size(); ++i) {
            for (std::size_t j = i + 1; j < cs.size(); ++j) {
                const ControlDesign& a = cs[i];
                const ControlDesign& b = cs[j];
                // A container and what it holds are measured in different
                // places; only neighbours in the same one can collide.
                if (a.container != b.container || a.kind == ControlKind::Timer || b.kind == ControlKind::Timer)
                    continue;
                const bool listed = listedOverlap(*d, a, b);
                EXPECT_EQ(onTopOfEachOther(a, b), listed)
                    << label(a) << " and " << label(b) << (listed ? ": listed, but apart" : ": one over the other");
            }
        }
    }
    for (const DesignedOverlap& o : kDesignedOverlaps) {
        const FormDesign* d = findWindow(o.window);
        ASSERT_NE(d, nullptr) << o.window;
        EXPECT_TRUE(find(*d, o.a) && find(*d, o.b)) << o.window << ": " << o.a << ", " << o.b;
    }
}

// Tab indexes number the controls that have one from 0 without a gap or a
// repeat; every control that can take the focus has one, so Tab reaches it,
// and timers and lines, which have no place in the order, have none.
TEST(Designs, TabIndexesAreCompleteAndUnique) {
    for (const FormDesign* d : allDesigns()) {
        SCOPED_TRACE(d->name);
        std::vector<int> tabs;
        for (const ControlDesign& c : d->controls) {
            SCOPED_TRACE(label(c));
            if (c.takesFocus()) { EXPECT_GE(c.tabIndex, 0); }
            if (c.kind == ControlKind::Timer || c.kind == ControlKind::Line) { EXPECT_EQ(c.tabIndex, -1); }
            if (c.tabIndex >= 0) tabs.push_back(c.tabIndex);
        }
        std::sort(tabs.begin(), tabs.end());
        for (std::size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(tabs[i], static_cast<int>(i));
    }
}

// A handler is bound by name ("Form" is the window itself), and a control
// array binds every index: a name is one control or one array of one kind.
TEST(Designs, NamesAreUniqueAndArraysAreWhole) {
    for (const FormDesign* d : allDesigns()) {
        SCOPED_TRACE(d->name);
        EXPECT_FALSE(d->name.empty());
        std::set<std::string> labels;
        std::map<std::string, const ControlDesign*> first;
        for (const ControlDesign& c : d->controls) {
            SCOPED_TRACE(label(c));
            EXPECT_FALSE(c.name.empty());
            EXPECT_NE(c.name, "Form");
            EXPECT_TRUE(labels.insert(label(c)).second) << "twice";
            const auto [it, fresh] = first.emplace(c.name, &c);
            if (fresh) continue;
            EXPECT_GE(c.index, 0) << "a single control and another of the same name";
            EXPECT_GE(it->second->index, 0) << "a single control and another of the same name";
            EXPECT_EQ(c.kind, it->second->kind) << "an array of two kinds";
        }
    }
}

// Each setting where the control's kind makes use of it.
TEST(Designs, SettingsSuitTheirControls) {
    for (const FormDesign* d : allDesigns()) {
        SCOPED_TRACE(d->name);
        EXPECT_FALSE(d->caption.empty());
        if (!d->picture.empty()) { EXPECT_FALSE(assets::find(d->picture).empty()) << d->picture; }
        if (d->backColor) { EXPECT_LE(*d->backColor, 0xFFFFFFu) << "0x00BBGGRR"; }
        for (const ControlDesign& c : d->controls) {
            SCOPED_TRACE(label(c));
            const bool label_ = c.kind == ControlKind::Label;
            const bool box = c.kind == ControlKind::TextBox;
            // What says something to the user has something to say.
            if (label_ || c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox) { EXPECT_FALSE(c.text.empty()); }
            // A caption or a box of one line has no line break in it.
            const bool oneLine = (label_ && !c.wordWrap) || (box && !c.multiLine) || c.kind == ControlKind::Button ||
                                 c.kind == ControlKind::CheckBox || c.kind == ControlKind::Frame;
            if (oneLine) { EXPECT_EQ(c.text.find_first_of("\r\n"), std::string::npos); }
            if (c.kind == ControlKind::Timer) {
                EXPECT_GT(c.interval, 0);
            } else {
                EXPECT_EQ(c.wakeOn, InputKind::Nothing) << "only a timer waits for input";
            }
            // Scroll bars and wrapping belong to a box of several lines; a
            // box that wraps has nothing to scroll sideways.
            if (c.hScroll || c.vScroll) { EXPECT_TRUE(box && c.multiLine); }
            if (c.wordWrap) { EXPECT_TRUE(label_ || (box && c.multiLine && !c.hScroll)); }
            if (c.transparent) { EXPECT_TRUE(label_); }
            if (!c.picture.empty()) {
                EXPECT_EQ(c.kind, ControlKind::PictureBox);
                EXPECT_FALSE(assets::find(c.picture).empty()) << c.picture;
            }
            if (c.kind == ControlKind::ProgressBar) { EXPECT_TRUE(c.min < c.max && c.min <= c.value && c.value <= c.max); }
            if (c.kind == ControlKind::CheckBox) { EXPECT_TRUE(c.checkValue >= 0 && c.checkValue <= 2); }
            if (c.foreColor) { EXPECT_LE(*c.foreColor, 0xFFFFFFu) << "0x00BBGGRR"; }
            if (c.backColor) { EXPECT_LE(*c.backColor, 0xFFFFFFu) << "0x00BBGGRR"; }
        }
    }
}

}  // namespace

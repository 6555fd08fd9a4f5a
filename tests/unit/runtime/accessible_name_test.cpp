// The label that names a control for screen readers.
#include <gtest/gtest.h>

#include "runtime/accessible_name.h"
#include "forms/macro/frmMacro.h"
#include "forms/macro/frmMacroGM.h"
#include "forms/macro/frmMacroUsuario.h"
#include "forms/menu/frmMain.h"
#include "forms/notepad/frmQuests.h"
#include "forms/pcinfo/frmInfo.h"

using namespace gt;

// Checks how a control gets its spoken name from the design alone, without opening a window. The
// lookup takes a slot, which is an index into the design's controls, and gives the slot of the
// naming label or -1. A made-up design covers the rules, then real windows show that their control
// order yields the expected labels. The last test covers windows that are read out whole when
// shown.
TEST(AccessibleName, TheLabelRightBeforeInTheSameContainer) {
    FormDesign d;
    // Controls get their slots in the order they are added, so moving a call below changes the
    // numbers in the table of cases.
    auto add = [&](ControlKind k, const char* name, const char* container = "") {
        ControlDesign c;
        c.kind = k;
        c.name = name;
        c.container = container;
        d.controls.push_back(c);
    };
    add(ControlKind::Label, "lblA");             // 0
    add(ControlKind::TextBox, "txtA");           // 1: named by 0
    add(ControlKind::TextBox, "txtB");           // 2: a box before it, no label
    add(ControlKind::Label, "lblC");             // 3
    add(ControlKind::Button, "cmdX");            // 4: a button after a label
    add(ControlKind::Label, "lblD");             // 5
    add(ControlKind::TextBox, "txtD", "Frame1"); // 6: the label is outside its frame
    const struct {
        // Slot 2 gives -1 because the search does not go back past txtA to lblA. Slots -1 and 7
        // lie outside the design's 0 to 6 and must also give -1.
        int slot, label;
    } cases[] = {{0, -1}, {1, 0}, {2, -1}, {4, 3}, {6, -1}, {-1, -1}, {7, -1}};
    for (const auto& c : cases) EXPECT_EQ(labelSlotOf(d, c.slot), c.label) << "slot " << c.slot;
}

TEST(AccessibleName, TheNotepadBoxIsNamedParticipantes) {
    const FormDesign& d = frmQuests::Design();
    const int label = labelSlotOf(d, d.slotOf("txtContenido"));
    // Without this stop, a -1 cast to size_t would index far beyond the controls.
    ASSERT_GE(label, 0);
    EXPECT_EQ(d.controls[static_cast<std::size_t>(label)].text, "Participantes:");
}

TEST(AccessibleName, TheBoxesOfTheMacroAndPcWindowsAreNamedByTheirLabels) {
    const struct {
        const FormDesign& design;
        const char* box;
        const char* name;
    } cases[] = {
        {frmMacro::Design(), "Status", "Estado:"},
        {frmMacro::Design(), "MouseX", "X:"},
        {frmMacro::Design(), "MouseY", "Y:"},
        {frmInfo::Design(), "txtNombre", "Nombre Local de tu PC"},
        {frmInfo::Design(), "txtIP", "IP Local de tu PC"},
    };
    for (const auto& c : cases) {
        const int label = labelSlotOf(c.design, c.design.slotOf(c.box));
        ASSERT_GE(label, 0) << c.box;
        // The label's text must match exactly, including the colon where it has one.
        EXPECT_EQ(c.design.controls[static_cast<std::size_t>(label)].text, c.name);
    }
    // The help box has no label: it is told by its role alone.
    EXPECT_EQ(labelSlotOf(frmMain::Design(), frmMain::Design().slotOf("txtInformacion")), -1);
}

// The two windows expected to give false each hold a text box that can take the focus.
TEST(AccessibleName, AWindowWithNothingToFocusIsReadWhole) {
    EXPECT_TRUE(readWholeWhenShown(frmMacroUsuario::Design()));
    EXPECT_TRUE(readWholeWhenShown(frmMacroGM::Design()));
    EXPECT_FALSE(readWholeWhenShown(frmMacro::Design()));
    EXPECT_FALSE(readWholeWhenShown(frmQuests::Design()));
}

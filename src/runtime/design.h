// Design-time content of a window: its own properties and the table of its
// controls. Everything here is plain data; renderers turn it into widgets and
// the runtime creates each control's state from it when a window loads.
//
// Each window writes its design as one FormDesign with designated
// initializers, a row per control, in the order the fields are declared
// here; what a row leaves out keeps the default below. Shared colours and
// fonts are in runtime/look.h.
//
// Units: positions and sizes are twips (1/1440 inch, 15 per pixel at 96 dpi),
// relative to the container's client area. Colours are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/input_events.h"

namespace gt {

using Color = std::uint32_t;  // 0x00BBGGRR

enum class ControlKind {
    Button,
    Label,
    TextBox,
    CheckBox,
    Frame,
    Line,
    PictureBox,
    ProgressBar,
    Timer,
};

enum class BorderKind {
    FixedToolWindow,    // small title bar, close box only, not resizable
    SizableToolWindow,  // the same, resizable by its border
    FixedSingle,        // ordinary title bar with close box, not resizable
    None,               // no frame and no title bar
};

enum class StartPosition {
    Manual,          // outer top-left corner at FormDesign::left/top (twips)
    WindowsDefault,  // wherever the system puts new windows
};

enum class Alignment { Left, Center, Right };

struct ControlDesign {
    ControlKind kind = ControlKind::Label;
    std::string name;
    int index = -1;    // control-array index; -1 when the control is no array member
    std::string text;  // caption or initial text (UTF-8)
    // For a line these are x1, y1, x2, y2.
    int left = 0, top = 0, width = 0, height = 0;
    int tabIndex = -1;               // -1: takes no part in the tab order
    std::optional<Color> backColor;  // empty: the system colour of that kind of control
    std::optional<Color> foreColor;
    bool transparent = false;  // label drawn without its own background
    bool multiLine = false;
    bool readOnly = false;
    bool hScroll = false;
    bool vScroll = false;
    bool wordWrap = false;  // label text wrapped inside its width
    Alignment alignment = Alignment::Left;
    std::string container;  // name of the enclosing frame or picture box; empty: the window
    std::string picture;    // asset name of a picture drawn at natural size from the top-left
    // Font: empty face means the default dialog font.
    std::string fontName;
    double fontSize = 0;
    // Timers.
    int interval = 0;  // ms
    bool enabled = true;
    // Input without which a tick of this timer sees nothing new. Where the
    // platform reports that input, the timer waits for it: one tick after
    // each event (never more often than its interval), one when the window
    // loads, and one after each of the user's clicks and edits in the window.
    InputKind wakeOn = InputKind::Nothing;
    // Progress bar (single-precision, as the control stores them).
    float min = 0, max = 100, value = 0;
    // Check box.
    int checkValue = 0;  // 0 unchecked, 1 checked, 2 grayed

    bool takesFocus() const {
        return kind == ControlKind::Button || kind == ControlKind::TextBox || kind == ControlKind::CheckBox;
    }
    // A box the user edits at length, its lines unwrapped (the notepad's):
    // both front ends show it as a view of the core's text editor that lays
    // out only the lines in sight; every other box is the toolkit's own.
    bool editedAtLength() const { return kind == ControlKind::TextBox && multiLine && hScroll && !readOnly; }
};

struct FormDesign {
    std::string name;
    std::string caption;
    BorderKind border = BorderKind::FixedToolWindow;
    int clientWidth = 0, clientHeight = 0;  // twips
    std::optional<Color> backColor;         // empty: the system's button-face colour
    bool hasIcon = false;                   // shows the program's icon
    bool showInTaskbar = false;
    StartPosition startPosition = StartPosition::WindowsDefault;
    int left = 0, top = 0;  // twips, outer corner; only for StartPosition::Manual
    std::string picture;    // background picture asset, drawn from the top-left at natural size
    std::vector<ControlDesign> controls;

    // Slot of a control in `controls`, or -1. Slots are what the runtime and
    // renderers use to name a control; names are only resolved at bind time.
    int slotOf(std::string_view controlName, int index = -1) const {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i].name == controlName && controls[i].index == index) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace gt

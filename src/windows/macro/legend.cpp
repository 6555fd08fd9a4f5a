#include "windows/macro/legend.h"

namespace gt {

FormDesign legendDesign(const char* name, const char* caption, int clientHeight,
                        std::span<const LegendRow> rows) {
    FormDesign f;
    f.name = name;
    f.caption = caption;
    f.border = BorderKind::FixedSingle;
    f.clientWidth = 2025;
    f.clientHeight = clientHeight;
    f.hasIcon = false;
    f.showInTaskbar = true;
    f.startPosition = StartPosition::WindowsDefault;
    for (const LegendRow& r : rows) {
        ControlDesign c;
        c.kind = ControlKind::Label;
        c.name = "Label1";
        c.index = r.index;
        c.text = r.caption;
        c.left = 120, c.top = r.top, c.width = r.width, c.height = 255;
        c.alignment = Alignment::Left;
        f.controls.push_back(c);
    }
    return f;
}

}  // namespace gt

#include "windows/reference/text_window.h"

#include "assets/assets.h"
#include "base/cp1252.h"

namespace gt {

FormDesign textWindowDesign(const TextWindowSpec& spec) {
    FormDesign f;
    f.name = spec.name;
    f.caption = spec.caption;
    f.border = BorderKind::FixedToolWindow;
    f.clientWidth = spec.clientWidth;
    f.clientHeight = spec.clientHeight;
    f.backColor = 0x00000000;  // only seen as the margin around the text
    f.hasIcon = false;
    f.showInTaskbar = false;
    f.startPosition = StartPosition::WindowsDefault;

    ControlDesign t;
    t.kind = ControlKind::TextBox;
    t.name = "Text1";
    // The text is part of the design, so every load starts from it again.
    t.text = cp1252::toUtf8(assets::text(spec.asset));
    t.left = 120;
    t.top = 120;
    t.width = spec.textWidth;
    t.height = spec.textHeight;
    t.multiLine = true;
    t.readOnly = !spec.editable;
    // A vertical bar only: long lines wrap at word boundaries.
    t.vScroll = true;
    t.hScroll = false;
    t.wordWrap = true;
    t.tabIndex = 0;  // the only control that takes the focus
    f.controls.push_back(std::move(t));
    return f;
}

}  // namespace gt

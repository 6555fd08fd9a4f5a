#include <gtest/gtest.h>

#include "base/twips.h"
#include "harness.h"
#include "platform/win32/win32_window_event_rule.h"
#include "forms/menu/frmMain.h"
#include "forms/menu/tray_icon.h"

using namespace gt;
using namespace gt::win32;

namespace {

std::uintptr_t words(int lo, int hi) {
    return (static_cast<std::uintptr_t>(static_cast<std::uint16_t>(hi)) << 16) | static_cast<std::uint16_t>(lo);
}

TEST(WindowEventRule, IconMessagesAndPointerMovesNeverPassForEachOther) {
    struct Row {
        const char* what;
        std::uint32_t message;
        std::uintptr_t lParam;
        bool ownsIcon;
        WindowEvent::Kind kind;
        std::uint32_t code;
        int x, y;
    };
    const Row rows[] = {
        {"double-click on the icon", kNotifyIconCallback, 0x203, true, WindowEvent::Icon, 0x203, 0, 0},
        {"only the low word is the code", kNotifyIconCallback, words(0x202, 0x1234), true, WindowEvent::Icon, 0x202,
         0, 0},
        {"a window without an icon", kNotifyIconCallback, 0x203, false, WindowEvent::Other, 0, 0, 0},
        {"pointer at 515 pixels", kMouseMoveMessage, words(515, 40), true, WindowEvent::Pointer, 0, 515, 40},
        {"pointer on a monitor to the left", kMouseMoveMessage, words(-3, -20), false, WindowEvent::Pointer, 0, -3,
         -20},
        {"the shell's own mouse message", kMouseMoveMessage, 0x203, true, WindowEvent::Pointer, 0, 0x203, 0},
        {"another message", 0x0201, 0x203, true, WindowEvent::Other, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const WindowEvent e = decodeWindowEvent(r.message, r.lParam, r.ownsIcon);
        EXPECT_EQ(e.kind, r.kind) << r.what;
        EXPECT_EQ(e.code, r.code) << r.what;
        EXPECT_EQ(e.x, r.x) << r.what;
        EXPECT_EQ(e.y, r.y) << r.what;
    }
    EXPECT_NE(kNotifyIconCallback, kMouseMoveMessage);
}

// From the callback to the main window at every common scaling: each code
// comes through exact, and only the double-click brings the window back.
TEST(WindowEventRule, EveryCodeArrivesExactAtEveryDpi) {
    for (int dpi : {96, 120, 144, 168, 192, 216, 240, 288}) {
        const double tpp = twipsPerPixelAt(dpi);
        test::Harness h;
        h.fakes.screen.twipsPerPixel = tpp;
        h.startToMainMenu();
        frmMain& main = h.form<frmMain>();
        for (std::uint32_t code = 0x200; code <= 0x209; ++code) {
            const WindowEvent e = decodeWindowEvent(kNotifyIconCallback, words(static_cast<int>(code), 0x7FFF), true);
            ASSERT_EQ(e.kind, WindowEvent::Icon);
            EXPECT_EQ(notifyCodeFromTwips(pixelsToTwips(static_cast<int>(e.code), tpp), tpp),
                      static_cast<std::int32_t>(code))
                << dpi;
            h.click<frmMain>("cmdSystray");
            deliverNotifyIconEvent(h.app, e.code);
            EXPECT_EQ(main.visible(), code == 0x203) << dpi << " " << code;
        }
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "harness.h"
#include "forms/menu/frmMain.h"
#include "forms/menu/tray_icon.h"
#include "base/twips.h"

using namespace gt;

namespace {

TEST(NotifyIcon, DecodesMouseEventCodesAtBothResolutions) {
    for (int tpp : {15, 12}) {
        for (std::uint32_t code = 512; code <= 517; ++code) {
            const float x = static_cast<float>(code * static_cast<std::uint32_t>(tpp));
            EXPECT_EQ(notifyCodeFromTwips(x, tpp), static_cast<std::int32_t>(code)) << tpp;
        }
    }
    // Halves go to the even neighbour.
    EXPECT_EQ(notifyCodeFromTwips(7.5f * 15, 15), 8);
    EXPECT_EQ(notifyCodeFromTwips(6.5f * 15, 15), 6);
    EXPECT_EQ(notifyCodeFromTwips(-2.5f * 15, 15), -2);
    EXPECT_EQ(notifyCodeFromTwips(1e20f, 15), INT32_MAX);
}

// The renderers turn a pointer position in pixels into twips with the factor
// the screen reports; the decoding divides by that same factor. Every pixel
// position a message can carry comes back whole at every common scaling.
TEST(NotifyIcon, PositionsComeBackWholeAtEveryScaling) {
    struct Row {
        int dpi;
        double twipsPerPixel;
        float doubleClickTwips;  // where the 515 of a double-click lands
    };
    const Row rows[] = {
        {96, 15, 7725},   {120, 12, 6180}, {144, 10, 5150},         {168, 1440.0 / 168, 4414.2857f},
        {192, 7.5, 3862.5f}, {216, 1440.0 / 216, 3433.3333f}, {240, 6, 3090}, {288, 5, 2575},
    };
    for (const Row& r : rows) {
        const double tpp = twipsPerPixelAt(r.dpi);
        EXPECT_DOUBLE_EQ(tpp, r.twipsPerPixel) << r.dpi;
        EXPECT_FLOAT_EQ(pixelsToTwips(515, tpp), r.doubleClickTwips) << r.dpi;
        int wrong = 0;
        for (int px = 0; px <= 0xFFFF; ++px)
            if (notifyCodeFromTwips(pixelsToTwips(px, tpp), tpp) != px) ++wrong;
        EXPECT_EQ(wrong, 0) << r.dpi;
    }
    // A whole-number factor at 192 dpi would read the 515 as 552.
    EXPECT_EQ(notifyCodeFromTwips(pixelsToTwips(515, 7.5), 7), 552);
}

struct IconEvents : ::testing::TestWithParam<double> {};

TEST_P(IconEvents, OnlyDoubleClickShowsAndEveryCodeWritesByMarnoc) {
    test::Harness h;
    h.fakes.screen.twipsPerPixel = GetParam();
    h.startToMainMenu();
    frmMain& main = h.form<frmMain>();
    const NotifyIconData& rec = h.fakes.notifyIcon.calls.at(0).second;
    EXPECT_EQ(rec.hWnd, main.hWnd());
    EXPECT_EQ(rec.hIcon, main.hIcon());
    EXPECT_TRUE(rec.events && rec.icon && rec.hasTip);
    EXPECT_EQ(rec.tip, "Gm Tolvane");
    EXPECT_EQ(rec.uID, 0u);

    for (std::uint32_t code : {512u, 513u, 514u, 516u, 517u}) {
        h.click<frmMain>("cmdSystray");
        h.mouseMove<frmMain>("cmdObj");
        deliverNotifyIconEvent(h.app, code);
        EXPECT_FALSE(main.visible()) << code;
        EXPECT_EQ(main.ctrl("txtInformacion").text(), "By Marnoc");
        deliverNotifyIconEvent(h.app, 515);
        EXPECT_TRUE(main.visible());
    }
    // A double-click on a visible window only rewrites the help text.
    h.mouseMove<frmMain>("cmdObj");
    deliverNotifyIconEvent(h.app, 515);
    EXPECT_TRUE(main.visible());
    EXPECT_EQ(main.ctrl("txtInformacion").text(), "By Marnoc");
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, IconEvents, ::testing::Values(15.0, 12.0, 7.5, 1440.0 / 216));

// StatusNotifierItem hosts send one activation per click: two within the
// double-click interval are the double-click, on the virtual clock.
TEST(IconActivations, TwoWithinTheIntervalShowOneDoesNot) {
    using std::chrono::milliseconds;
    struct Case {
        const char* what;
        std::vector<int> gapsMs;  // before each activation after the first
        bool shown;
    };
    const Case cases[] = {
        {"single click", {}, false},
        {"double-click, 80 ms", {80}, true},
        {"right at the interval", {400}, true},
        {"two slow clicks", {401}, false},
        {"slow, then a quick pair", {900, 80}, true},
    };
    for (const Case& c : cases) {
        test::Harness h;
        h.startToMainMenu();
        frmMain& main = h.form<frmMain>();
        h.click<frmMain>("cmdSystray");
        ASSERT_FALSE(main.visible());
        IconActivations act(milliseconds(400));
        act.activated(h.app);
        for (int gap : c.gapsMs) {
            h.clock.advance(milliseconds(gap));
            act.activated(h.app);
        }
        EXPECT_EQ(main.visible(), c.shown) << c.what;
        EXPECT_EQ(main.ctrl("txtInformacion").text(), "By Marnoc") << c.what;
    }
}

TEST(IconActivations, OtherButtonsBreakAPairAndAHostDoubleClickCountsOnce) {
    using std::chrono::milliseconds;
    test::Harness h;
    h.startToMainMenu();
    frmMain& main = h.form<frmMain>();
    IconActivations act(milliseconds(400));

    // Left, right, left: no double-click.
    h.click<frmMain>("cmdSystray");
    act.activated(h.app);
    h.clock.advance(milliseconds(50));
    act.otherButton(h.app, 0x204, 0x205);
    h.clock.advance(milliseconds(50));
    act.activated(h.app);
    EXPECT_FALSE(main.visible());

    // A third quick click after a pair starts a new pair, it is no second one.
    h.clock.advance(milliseconds(1000));
    act.activated(h.app);
    h.clock.advance(milliseconds(80));
    act.activated(h.app);
    EXPECT_TRUE(main.visible());
    h.click<frmMain>("cmdSystray");
    h.clock.advance(milliseconds(80));
    act.activated(h.app);
    EXPECT_FALSE(main.visible());

    // An XEmbed tray: press, press and its own double-click: shown once.
    h.clock.advance(milliseconds(1000));
    act.activated(h.app);
    h.clock.advance(milliseconds(80));
    act.activated(h.app);
    EXPECT_TRUE(main.visible());
    h.click<frmMain>("cmdSystray");
    act.doubleClicked(h.app);
    EXPECT_FALSE(main.visible());
    // Its double-click alone shows the window.
    h.clock.advance(milliseconds(1000));
    act.doubleClicked(h.app);
    EXPECT_TRUE(main.visible());
}

}  // namespace

#include <gtest/gtest.h>

#include "harness.h"
#include "shell/frmMain.h"
#include "shell/notify_icon.h"

using namespace gt;

namespace {

TEST(NotifyIcon, RecordBytesIn32BitLayout) {
    const NotifyIconData d = makeNotifyIconData(0x00120034, 0x00560078);
    const auto b = d.bytes32();
    const std::uint8_t head[24] = {88, 0, 0, 0,  0x34, 0, 0x12, 0,  0, 0, 0, 0,
                                   7,  0, 0, 0,  0x00, 2, 0,    0,  0x78, 0, 0x56, 0};
    for (int i = 0; i < 24; ++i) EXPECT_EQ(b[static_cast<std::size_t>(i)], head[i]) << i;
    const std::string tip(reinterpret_cast<const char*>(&b[24]), 64);
    EXPECT_EQ(tip, std::string("Gm Tolvane") + '\0' + std::string(53, ' '));
}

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

struct IconEvents : ::testing::TestWithParam<int> {};

TEST_P(IconEvents, OnlyDoubleClickShowsAndEveryCodeWritesByMarnoc) {
    test::Harness h;
    h.fakes.screen.twipsPerPixel = GetParam();
    h.startToMainMenu();
    frmMain& main = h.form<frmMain>();
    const NotifyIconData& rec = h.fakes.notifyIcon.calls.at(0).second;
    EXPECT_EQ(rec.hWnd, main.hWnd());
    EXPECT_EQ(rec.hIcon, main.hIcon());
    EXPECT_EQ(rec.uCallbackMessage, 0x200u);
    EXPECT_EQ(rec.uFlags, 7u);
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

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, IconEvents, ::testing::Values(15, 12));

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "harness.h"
#include "ui/qt/tray_activation.h"
#include "forms/menu/frmMain.h"

using namespace gt;
using namespace gt::qt;
using Reason = QSystemTrayIcon::ActivationReason;

namespace {

TEST(TrayActivation, EachReasonIsOneClick) {
    const std::pair<Reason, TrayClick> rows[] = {
        {QSystemTrayIcon::Trigger, TrayClick::Left},   {QSystemTrayIcon::DoubleClick, TrayClick::Double},
        {QSystemTrayIcon::Context, TrayClick::Right},  {QSystemTrayIcon::MiddleClick, TrayClick::Middle},
        {QSystemTrayIcon::Unknown, TrayClick::None},
    };
    for (const auto& [reason, click] : rows) EXPECT_EQ(trayClickOf(reason), click) << int(reason);
}

// What the user sees after a run of activations, as the tray reports them,
// with the main window hidden in the tray before.
TEST(TrayActivation, OnlyADoubleClickBringsTheWindowBack) {
    using std::chrono::milliseconds;
    struct Step {
        int afterMs;
        Reason reason;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool shown;
    };
    const Reason L = QSystemTrayIcon::Trigger, D = QSystemTrayIcon::DoubleClick, R = QSystemTrayIcon::Context,
                 M = QSystemTrayIcon::MiddleClick, U = QSystemTrayIcon::Unknown;
    const Case cases[] = {
        {"one left click", {{0, L}}, false},
        {"two left clicks within the interval", {{0, L}, {120, L}}, true},
        {"two left clicks at the interval", {{0, L}, {500, L}}, true},
        {"two left clicks too far apart", {{0, L}, {501, L}}, false},
        {"the tray's own double-click", {{0, D}}, true},
        {"press, press and the tray's double-click", {{0, L}, {100, L}, {0, D}}, true},
        {"right click", {{0, R}}, false},
        {"a right click between two left clicks", {{0, L}, {50, R}, {50, L}}, false},
        {"a middle click between two left clicks", {{0, L}, {50, M}, {50, L}}, false},
        {"two right clicks", {{0, R}, {50, R}}, false},
        {"an unknown reason changes nothing", {{0, L}, {50, U}, {50, L}}, true},
    };
    for (const Case& c : cases) {
        test::Harness h;
        h.startToMainMenu();
        frmMain& main = h.form<frmMain>();
        h.click<frmMain>("cmdSystray");
        ASSERT_FALSE(main.visible());
        IconActivations activations(milliseconds(500));
        for (const Step& s : c.steps) {
            h.clock.advance(milliseconds(s.afterMs));
            deliverTrayClick(activations, h.app, trayClickOf(s.reason));
        }
        EXPECT_EQ(main.visible(), c.shown) << c.what;
    }
}

}  // namespace

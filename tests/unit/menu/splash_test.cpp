#include <gtest/gtest.h>

#include "harness.h"
#include "forms/menu/frmCargar.h"
#include "forms/menu/frmMain.h"

using namespace gt;

namespace {

// Records the order of window operations as a renderer sees them.
struct OrderLog : FormObserver {
    std::vector<std::string> log;
    void formLoaded(Form& f) override { log.push_back("load " + f.name()); }
    void formShown(Form& f) override { log.push_back("show " + f.name()); }
    void formUnloaded(Form& f) override { log.push_back("unload " + f.name()); }
    void programEnded() override { log.push_back("end"); }
};

TEST(Splash, FillsInTwentyTicksThenGivesWayToTheMainWindow) {
    test::Harness h;
    OrderLog obs;
    h.app.setObserver(&obs);
    h.app.start<frmCargar>();
    frmCargar& splash = h.form<frmCargar>();
    ASSERT_TRUE(splash.visible());
    EXPECT_EQ(splash.ctrl("PB").value(), 0.0f);

    float last = 0;
    for (int tick = 1; tick <= 19; ++tick) {
        h.runForMs(1);
        ASSERT_TRUE(splash.loaded()) << tick;
        last = splash.ctrl("PB").value();
        EXPECT_EQ(last, 5.0f * static_cast<float>(tick));
        EXPECT_LE(last, 100.0f);
    }
    EXPECT_FALSE(h.form<frmMain>().loaded());
    h.runForMs(1);  // the twentieth tick
    EXPECT_FALSE(splash.loaded());
    EXPECT_TRUE(h.form<frmMain>().visible());
    EXPECT_FALSE(h.app.ended());  // no window was loaded for a moment, inside the event
    const std::vector<std::string> want{"load frmCargar", "show frmCargar", "unload frmCargar",
                                        "load frmMain", "show frmMain"};
    EXPECT_EQ(obs.log, want);
    h.runForMs(1000);  // its timer went with it
    EXPECT_FALSE(splash.loaded());
    h.app.setObserver(nullptr);
}

TEST(Splash, TimerIsOffBeforeTheSplashUnloads) {
    test::Harness h;
    h.app.start<frmCargar>();
    h.runForMs(19);
    frmCargar& splash = h.form<frmCargar>();
    bool timerOnAtUnload = true;
    struct Spy : FormObserver {
        bool* out;
        void formUnloaded(Form& f) override {
            if (f.name() == "frmCargar") *out = static_cast<frmCargar&>(f).ctrl("Timer1").enabled();
        }
    } spy;
    spy.out = &timerOnAtUnload;
    h.app.setObserver(&spy);
    h.runForMs(1);
    EXPECT_FALSE(timerOnAtUnload);
    EXPECT_EQ(frmCargar::Design().controls[0].max, 100.0f);
    h.app.setObserver(nullptr);
    (void)splash;
}

}  // namespace

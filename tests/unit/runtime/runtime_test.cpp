// The window model: single instances, load/show/hide/unload, focus, control
// arrays, timers owned by windows, and the end of the program.
#include <gtest/gtest.h>

#include "harness.h"

using namespace gt;

namespace {

class frmProbe final : public Form {
public:
    explicit frmProbe(App& app) : Form(app, Design()) {}
    static const FormDesign& Design() {
        static const FormDesign d = [] {
            FormDesign f;
            f.name = "frmProbe";
            f.caption = "Probe";
            auto add = [&](ControlKind k, const char* n, int idx, int tab, const char* text = "") {
                ControlDesign c;
                c.kind = k;
                c.name = n;
                c.index = idx;
                c.tabIndex = tab;
                c.text = text;
                f.controls.push_back(c);
            };
            add(ControlKind::Label, "Label1", 0, 0, "a");  // labels take no focus
            add(ControlKind::Label, "Label1", 1, 1, "b");
            add(ControlKind::TextBox, "txt", -1, 3, "design");
            add(ControlKind::Button, "cmd", -1, 2, "Ok");
            add(ControlKind::TextBox, "txtRO", -1, 4, "fixed");
            f.controls.back().readOnly = true;
            ControlDesign t;
            t.kind = ControlKind::Timer;
            t.name = "Timer1";
            t.interval = 10;
            f.controls.push_back(t);
            return f;
        }();
        return d;
    }

    int loads = 0, unloads = 0, ticks = 0;
    std::vector<int> labelClicks;
    int member = 0;  // survives unloads

protected:
    void bindHandlers(HandlerTable& t) override {
        t.on("Form", Event::Load, this, &frmProbe::Form_Load);
        t.on("Form", Event::Unload, this, &frmProbe::Form_Unload);
        t.on("Timer1", Event::Timer, this, &frmProbe::Timer1_Timer);
        t.on("Label1", Event::Click, this, &frmProbe::Label1_Click);
    }

private:
    void Form_Load() { ++loads; }
    void Form_Unload() { ++unloads; }
    void Timer1_Timer() { ++ticks; }
    void Label1_Click(const EventArgs& a) { labelClicks.push_back(a.index); }
};

struct RuntimeTest : ::testing::Test {
    test::Harness h;
    frmProbe& probe() { return h.app.form<frmProbe>(); }
};

TEST_F(RuntimeTest, OneInstanceCreatedOnFirstTouch) {
    EXPECT_EQ(&probe(), &probe());
    EXPECT_FALSE(probe().loaded());
    h.app.show(probe());
    h.app.show(probe());
    EXPECT_EQ(probe().loads, 1);
    EXPECT_TRUE(probe().visible());
}

TEST_F(RuntimeTest, HideKeepsControlsUnloadDestroysThemButNotTheObject) {
    h.app.show(probe());
    probe().ctrl("txt").setText("typed");
    probe().member = 7;
    h.app.hide(probe());
    EXPECT_TRUE(probe().loaded());
    EXPECT_EQ(probe().ctrl("txt").text(), "typed");
    h.app.show(probe());
    EXPECT_EQ(probe().loads, 1);

    h.app.unload(probe());
    EXPECT_EQ(probe().unloads, 1);
    EXPECT_FALSE(probe().loaded());
    EXPECT_THROW(probe().ctrl("txt"), std::logic_error);
    h.app.show(probe());
    EXPECT_EQ(probe().loads, 2);
    EXPECT_EQ(probe().ctrl("txt").text(), "design");
    EXPECT_EQ(probe().member, 7);
}

TEST_F(RuntimeTest, FocusGoesToLowestTabIndexThatTakesFocus) {
    h.app.show(probe());
    EXPECT_EQ(probe().focusSlot(), probe().design().slotOf("cmd"));
    probe().ctrl("txt").SetFocus();
    EXPECT_EQ(probe().focusSlot(), probe().design().slotOf("txt"));
    probe().ctrl("Label1", 0).SetFocus();  // a label cannot take it
    EXPECT_EQ(probe().focusSlot(), probe().design().slotOf("txt"));
}

TEST_F(RuntimeTest, ControlArrayHandlersReceiveTheIndex) {
    h.app.show(probe());
    h.app.click(probe(), probe().design().slotOf("Label1", 1));
    h.app.click(probe(), probe().design().slotOf("Label1", 0));
    EXPECT_EQ(probe().labelClicks, (std::vector<int>{1, 0}));
}

TEST_F(RuntimeTest, TimersRunWhileLoadedAndStopWithTheWindow) {
    h.app.show(probe());
    h.runForMs(35);
    EXPECT_EQ(probe().ticks, 3);
    h.app.hide(probe());  // hidden windows keep their timers
    h.runForMs(10);
    EXPECT_EQ(probe().ticks, 4);
    h.app.unload(probe());
    h.runForMs(100);
    EXPECT_EQ(probe().ticks, 4);
    EXPECT_FALSE(h.app.nextDue());
}

TEST_F(RuntimeTest, UserEditsUpdateStateWithoutEchoing) {
    struct Counting : FormObserver {
        int changes = 0;
        void controlChanged(Form&, int) override { ++changes; }
    } obs;
    h.app.setObserver(&obs);
    h.app.show(probe());
    const int slot = probe().design().slotOf("txt");
    h.app.textEdited(probe(), slot, "hola");
    EXPECT_EQ(probe().ctrl("txt").text(), "hola");
    EXPECT_EQ(obs.changes, 0);
    probe().ctrl("txt").setText("hola");  // same value: nothing to redraw
    EXPECT_EQ(obs.changes, 0);
    probe().ctrl("txt").setText("otro");
    EXPECT_EQ(obs.changes, 1);
    // An edit reported for a read-only box is refused and the text redrawn.
    h.app.textEdited(probe(), probe().design().slotOf("txtRO"), "changed");
    EXPECT_EQ(probe().ctrl("txtRO").text(), "fixed");
    EXPECT_EQ(obs.changes, 2);
    h.app.setObserver(nullptr);
}

}  // namespace

TEST(ControlDesignTest, OnlyAnEditableBoxWithUnwrappedLinesIsEditedAtLength) {
    const struct {
        ControlKind kind;
        bool multiLine, hScroll, readOnly, want;
        const char* what;
    } cases[] = {
        {ControlKind::TextBox, true, true, false, true, "the notepad's box"},
        {ControlKind::TextBox, true, true, true, false, "read-only"},
        {ControlKind::TextBox, true, false, false, false, "lines that wrap"},
        {ControlKind::TextBox, false, true, false, false, "one line"},
        {ControlKind::Label, true, true, false, false, "not a box"},
    };
    for (const auto& c : cases) {
        ControlDesign d;
        d.kind = c.kind;
        d.multiLine = c.multiLine;
        d.hScroll = c.hScroll;
        d.readOnly = c.readOnly;
        EXPECT_EQ(d.editedAtLength(), c.want) << c.what;
    }
}

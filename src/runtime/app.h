// The program-wide runtime: the single instances of every window, the timer
// scheduler, the platform services and the renderer that mirrors it all.
//
// Every entry point from outside (the start, a user event reported by the
// renderer, a timer tick) runs as one event. When the outermost event has run
// to its end and no window is loaded any more, the program has ended.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/api/services.h"
#include "runtime/clock.h"
#include "runtime/form.h"
#include "runtime/scheduler.h"

namespace gt {

// What a renderer is told. Slots name controls (FormDesign::controls).
class FormObserver {
public:
    virtual ~FormObserver() = default;
    // The controls exist; the window is not visible yet and Form_Load has not
    // run. The renderer creates the native window and may set its handles.
    virtual void formLoaded(Form&) {}
    // Shown, also when it was visible already: every way back to a window
    // (its menu button, the icon, another start, a child closing) ends here,
    // so the renderer restores it if the user minimised it, raises it and
    // gives it the focus.
    virtual void formShown(Form&) {}
    virtual void formHidden(Form&) {}
    // Form_Unload has run; the controls are about to go.
    virtual void formUnloaded(Form&) {}
    // The core changed a control's text, value or visibility.
    virtual void controlChanged(Form&, int /*slot*/) {}
    // The core changed a part of a multi-line text box's text (positions as
    // in TextBuffer). A renderer that cannot apply a part shows it whole.
    virtual void controlTextReplaced(Form& f, int slot, const TextChange&) { controlChanged(f, slot); }
    virtual void focusChanged(Form&, int /*slot*/) {}
    // One of the program's windows went away (closed or hidden) and no other
    // was shown in the same event: the keyboard goes back to this one (see
    // App::focusBackTarget), not to whatever the desktop picks next.
    virtual void focusReturned(Form&) {}
    virtual void programEnded() {}
};

class App final : public FormHost {
public:
    App(const Clock& clock, Services services);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The single instance of a window, created on first touch.
    template <class T>
    T& form() {
        auto it = forms_.find(std::type_index(typeid(T)));
        if (it == forms_.end()) {
            auto owned = std::make_unique<T>(*this);
            T& ref = *owned;
            order_.push_back(owned.get());
            forms_.emplace(std::type_index(typeid(T)), std::move(owned));
            ref.ensureBound();
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T& show() {
        T& f = form<T>();
        show(f);
        return f;
    }
    // Window objects created so far, in creation order.
    const std::vector<Form*>& forms() const { return order_; }

    const Services& services() const { return services_; }
    Scheduler& scheduler() override { return scheduler_; }
    const Clock& clock() const override { return clock_; }
    void setObserver(FormObserver* observer) { observer_ = observer; }
    FormObserver* observer() const { return observer_; }

    // Window model.
    void show(Form& f) override;
    void hide(Form& f) override;
    void unload(Form& f) override;
    void setFocus(Form& f, int slot) override;

    // Starts the program with its first window, which `main` chooses.
    template <class First>
    void start() {
        startWith([this] { show<First>(); });
    }
    void startWith(const std::function<void()>& first);
    bool started() const { return started_; }
    bool ended() const { return ended_; }

    // The way back to the program's home window (the main menu) when a
    // window it opened closes: registered by the home window itself, so that
    // the windows it opens need not know it. Nothing until it is registered.
    void setReturnHome(std::function<void()> hook) { returnHome_ = std::move(hook); }
    void returnHome() {
        if (returnHome_) returnHome_();
    }
    // The home window itself, where the focus goes back when nothing closer
    // is there (see focusBackTarget).
    void setHomeWindow(Form* home) { home_ = home; }

    // Where the keyboard goes back to when `closed` has gone (closed or
    // hidden; null for a message box that ended): the window that opened it,
    // if it is still on screen; else the home window, if on screen; else the
    // window shown most recently of those still on screen; else none.
    Form* focusBackTarget(const Form* closed) const;
    // After a message box that a window's event opened: that window, if it
    // is still on screen, else as focusBackTarget.
    Form* focusAfterMessage() const;

    // Events reported by a renderer. Slot -1 is the window itself.
    void click(Form& f, int slot);
    void mouseMove(Form& f, int slot, int button, int shift, float x, float y);
    // A system text box reports the user's edit: its whole new text, or
    // (multi-line text boxes) the part that changed. A change that does not
    // fit the text the core holds is refused (false) and the renderer is
    // sent the whole text.
    void textEdited(Form& f, int slot, std::string text);
    bool textChanged(Form& f, int slot, const TextChange& change);
    // A text view of ours forwards the user's input to a multi-line box's
    // editor: `input` runs on it as one event, and a change of the text
    // fires the box's Change. The view then shows what the editor holds.
    void editText(Form& f, int slot, const std::function<void(TextEditor&)>& input);

    // How the renderer's multi-line text boxes count a line break in their
    // positions (see TextBuffer), and which platform's keys they follow;
    // set before the first window loads.
    void setEditConventions(EditConventions c) { edit_ = c; }
    const EditConventions& editConventions() const override { return edit_; }
    int lineBreakUnits() const { return edit_.lineBreakUnits; }
    void checkBoxClicked(Form& f, int slot);  // toggles 0 <-> 1, then Click
    // The user closes a window: it is asked first (QueryUnload), and
    // unloaded unless it refuses.
    void closeRequested(Form& f);
    // The session is ending: every loaded window is asked, as when the user
    // closes it; false when one refuses (nothing is unloaded either way).
    bool queryEnd();
    void focusMoved(Form& f, int slot);

    // Input reported by the platform (InputEvents): pokes the timers of
    // loaded windows that wait for that kind.
    void inputArrived(InputKind kinds);

    // Timers, for the front end's loop.
    std::optional<TimePoint> nextDue() const { return scheduler_.nextDue(); }
    int runDueTimers();

    // Runs `fn` as one event: the end-of-program check follows it.
    template <class F>
    void event(F&& fn) {
        if (ended_) return;
        ++depth_;
        struct Leave {
            App& app;
            ~Leave() { app.leaveEvent(); }
        } leave{*this};
        fn();
    }

private:
    void leaveEvent();
    bool refusesClose(Form& f);
    void load(Form& f);
    void timerTick(Form& f, int slot);
    void fire(Form& f, int slot, Event ev, const EventArgs& args);
    void notifyChanged(Form& f, int slot) override;
    void notifyReplaced(Form& f, int slot, const TextChange& c) override;
    void textEditedInPlace(Form& f, int slot, bool oneChange);
    void pokeWaiting(Form& f, InputKind kinds);
    void updateWatch();
    // Runs `fn` as one event of window `f` (the window a show inside it is
    // opened from).
    template <class F>
    void eventOf(Form& f, F&& fn) {
        Form* const outer = current_;
        current_ = &f;
        struct Restore {
            App& app;
            Form* outer;
            ~Restore() { app.current_ = outer; }
        } restore{*this, outer};
        event(std::forward<F>(fn));
    }
    void wentAway(Form& f);

    const Clock& clock_;
    Services services_;
    Scheduler scheduler_;
    FormObserver* observer_ = nullptr;
    std::function<void()> returnHome_;
    Form* home_ = nullptr;
    Form* current_ = nullptr;                // the window whose event runs
    std::map<const Form*, Form*> openedBy_;  // each window shown from another
    std::vector<Form*> shownOrder_;          // windows by their last show, latest last
    Form* awayInEvent_ = nullptr;            // a window that went away in this event
    bool shownInEvent_ = false;              // a window was shown in this event
    std::map<std::type_index, std::unique_ptr<Form>> forms_;
    std::vector<Form*> order_;
    int depth_ = 0;
    EditConventions edit_ = EditConventions::x11();
    bool started_ = false;
    bool ended_ = false;
    InputKind watched_ = InputKind::Nothing;
    std::uint64_t nextHandle_ = 0x10010;
};

}  // namespace gt

// The window model: a window object lives for the whole run; its controls
// exist only while it is loaded. Handlers are member functions named
// <control>_<event>, bound once through an explicit table.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clock.h"
#include "runtime/design.h"
#include "runtime/scheduler.h"
#include "runtime/edit_conventions.h"

namespace gt {

class App;
class Form;
class TextBuffer;
class TextEditor;
struct TextChange;
struct TextSpan;

// What a window and its controls ask of the program that runs them. The
// program (App) provides it, so that nothing here needs to know the program.
class FormHost {
public:
    virtual Scheduler& scheduler() = 0;
    virtual const Clock& clock() const = 0;
    // How multi-line boxes count a line break and which platform's keys
    // they follow.
    virtual const EditConventions& editConventions() const = 0;
    virtual void show(Form& f) = 0;
    virtual void hide(Form& f) = 0;
    virtual void unload(Form& f) = 0;
    virtual void setFocus(Form& f, int slot) = 0;
    // A control's state changed: whole, or a part of its text.
    virtual void notifyChanged(Form& f, int slot) = 0;
    virtual void notifyReplaced(Form& f, int slot, const TextChange& c) = 0;

protected:
    ~FormHost() = default;
};

// The host that the program `app` is (defined beside App).
FormHost& hostOf(App& app);

enum class Event {
    Load,       // Form_Load: controls exist, window not yet visible
    Unload,     // Form_Unload: controls still exist, about to be destroyed
    Click,      // button, check box (after its value changed)
    MouseMove,  // pointer over a control or, for the form, its free area
    Change,     // the user edited a text box
    Timer,      // a timer control's tick
    // The window is asked to close (its close box, the end of the session):
    // setting *cancel keeps it loaded. Unloading it from code does not ask.
    QueryUnload,
};
constexpr std::size_t kEventCount = 7;

struct EventArgs {
    int index = -1;  // control-array index of the sender
    int button = 0;
    int shift = 0;
    float x = 0, y = 0;  // pointer position in twips, relative to the sender
    // Timer: how many of the timer's intervals had passed when the tick ran
    // (1 when it ran on time; more after the program was held up).
    long long periods = 1;
    // Change: where the text changed, when that is known as one part
    // (null when the box gave its whole text, or one input made several
    // changes).
    const TextSpan* change = nullptr;
    // QueryUnload: set to true to keep the window.
    bool* cancel = nullptr;
};

// Run-time state of one control of a loaded window.
class Control {
public:
    Control(Form& form, int slot);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    ~Control();

    const ControlDesign& design() const;
    int slot() const { return slot_; }
    Form& form() const { return form_; }

    // Caption of a label, button, frame or check box; text of a text box.
    const std::string& text() const;
    void setText(std::string text);

    // A multi-line text box keeps its text in a TextEditor (a TextBuffer
    // with its selection and undo), so that edits and loads cost time in
    // proportion to what changes. text() gives it whole (built on demand);
    // these work on it in parts. setText() is one step of undo, and so are
    // the parts appended after it (a file read in parts).
    bool buffered() const { return buffered_; }
    const TextBuffer& buffer() const;
    TextEditor& editor() { return *editor_; }
    const TextEditor& editor() const { return *editor_; }
    void appendText(std::string_view utf8);
    // The same for a file arriving in parts: the string is lent to the
    // change the renderer is told of and given back as it was, so its room
    // serves the next part.
    void appendPart(std::string& utf8);
    // Counts every change of the text.
    std::uint64_t textVersion() const;
    // The text went stale: text() builds it again from the buffer.
    void bufferChanged() const {
        textStale_ = true;
        text_.clear();
    }

    // Progress bar value and range, check box value (0, 1, 2).
    float value() const { return value_; }
    void setValue(float v);
    float min() const { return min_; }
    float max() const { return max_; }

    bool visible() const { return visible_; }
    void setVisible(bool v);

    // Timers.
    bool enabled() const;
    void setEnabled(bool on);
    int interval() const;
    void setInterval(int ms);
    // Held: still running on its grid, but no tick is run or woken for until
    // it is released (Scheduler::setHeld).
    void setHeld(bool held);
    bool held() const;

    // Gives this control the keyboard focus (nothing for controls that take none).
    void SetFocus();

private:
    friend class Form;
    friend class App;
    Form& form_;
    int slot_;
    bool buffered_ = false;
    mutable std::string text_;  // for a buffered box: the whole text, when asked for
    mutable bool textStale_ = false;
    std::unique_ptr<TextEditor> editor_;  // multi-line text boxes
    std::uint64_t version_ = 0;
    float value_ = 0, min_ = 0, max_ = 0;
    bool visible_ = true;
    Scheduler::TimerId timer_ = 0;
};

class HandlerTable {
public:
    using Fn = std::function<void(const EventArgs&)>;

    explicit HandlerTable(const FormDesign& design) : design_(design), table_(design.controls.size() + 1) {}

    // "Form" names the window itself; a control-array name binds every index.
    template <class T>
    void on(std::string_view control, Event ev, T* self, void (T::*fn)(const EventArgs&)) {
        bind(control, ev, [self, fn](const EventArgs& a) { (self->*fn)(a); });
    }
    template <class T>
    void on(std::string_view control, Event ev, T* self, void (T::*fn)()) {
        bind(control, ev, [self, fn](const EventArgs&) { (self->*fn)(); });
    }

    // For handlers that come from a table of the window's own.
    void on(std::string_view control, Event ev, Fn fn) { bind(control, ev, std::move(fn)); }

    const Fn* find(int slot, Event ev) const {
        const Fn& f = table_[static_cast<std::size_t>(slot) + 1][static_cast<std::size_t>(ev)];
        return f ? &f : nullptr;
    }

private:
    void bind(std::string_view control, Event ev, Fn fn);

    const FormDesign& design_;
    std::vector<std::array<Fn, kEventCount>> table_;  // [slot + 1][event]
};

class Form {
public:
    // `design` is the window's table, which outlives every window object
    // (each window class keeps its own as a static).
    Form(App& app, const FormDesign& design);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const FormDesign& design() const { return design_; }
    const std::string& name() const { return design().name; }
    App& app() const { return app_; }

    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }

    // The window model, as the handlers use it.
    void Show();
    void Hide();
    void Unload();

    // Controls of a loaded window. Asking for a control that does not exist,
    // or for any control while the window is not loaded, is a programming
    // error and throws std::logic_error.
    Control& ctrl(std::string_view name, int index = -1);
    Control& at(int slot);
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    // Slot of the control with the keyboard focus, or -1.
    int focusSlot() const { return focus_; }

    // What a screen reader gives as the control's description: the help the
    // window shows for it under the pointer, which a keyboard user never
    // sees; empty for none.
    virtual std::string description(int slot) const {
        (void)slot;
        return {};
    }

    // Native handles set by the renderer when it creates the window (the
    // runtime gives a unique stand-in when no renderer is attached).
    std::uint64_t hWnd() const { return hWnd_; }
    std::uint64_t hIcon() const { return hIcon_; }
    void setNativeHandles(std::uint64_t hWnd, std::uint64_t hIcon) {
        hWnd_ = hWnd;
        hIcon_ = hIcon;
    }

protected:
    // Binds the handlers; called once, when the window object is created.
    // A window of fixed content has none and keeps this one.
    virtual void bindHandlers(HandlerTable&) {}

private:
    friend class App;
    friend class Control;
    void ensureBound();
    void fire(int slot, Event ev, const EventArgs& args);

    App& app_;
    FormHost& host_;
    const FormDesign& design_;
    std::unique_ptr<HandlerTable> handlers_;
    std::vector<std::unique_ptr<Control>> controls_;
    bool loaded_ = false;
    bool visible_ = false;
    int focus_ = -1;
    std::uint64_t hWnd_ = 0;
    std::uint64_t hIcon_ = 0;
};

}  // namespace gt

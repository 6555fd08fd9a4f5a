#include "runtime/app.h"

#include "platform/api/input_events.h"
#include "runtime/tab_order.h"
#include "runtime/text_editor.h"

namespace gt {

FormHost& hostOf(App& app) { return app; }

App::App(const Clock& clock, Services services) : clock_(clock), services_(services), scheduler_(clock) {}

App::~App() = default;

void App::leaveEvent() {
    --depth_;
    if (depth_ > 0 || !started_ || ended_) return;
    Form* away = awayInEvent_;
    const bool shown = shownInEvent_;
    awayInEvent_ = nullptr;
    shownInEvent_ = false;
    bool anyLoaded = false;
    for (const Form* f : order_)
        if (f->loaded()) anyLoaded = true;
    if (anyLoaded) {
        // A window that was shown took the focus itself.
        if (away && !shown && observer_)
            if (Form* back = focusBackTarget(away)) observer_->focusReturned(*back);
        return;
    }
    ended_ = true;
    if (observer_) observer_->programEnded();
}

namespace {
bool onScreen(const Form* f) { return f && f->loaded() && f->visible(); }
}  // namespace

Form* App::focusBackTarget(const Form* closed) const {
    if (closed) {
        auto it = openedBy_.find(closed);
        if (it != openedBy_.end() && it->second != closed && onScreen(it->second)) return it->second;
    }
    if (home_ != closed && onScreen(home_)) return home_;
    for (auto it = shownOrder_.rbegin(); it != shownOrder_.rend(); ++it)
        if (*it != closed && onScreen(*it)) return *it;
    return nullptr;
}

Form* App::focusAfterMessage() const {
    if (onScreen(current_)) return current_;
    return focusBackTarget(nullptr);
}

void App::wentAway(Form& f) { awayInEvent_ = &f; }

void App::startWith(const std::function<void()>& first) {
    if (started_) return;
    started_ = true;
    event([&first] { first(); });
}

// ----------------------------------------------------------- window model

void App::load(Form& f) {
    const FormDesign& d = f.design();
    f.controls_.clear();
    f.controls_.reserve(d.controls.size());
    const InputKind reported = services_.input ? services_.input->reported() : InputKind::Nothing;
    for (std::size_t i = 0; i < d.controls.size(); ++i)
        f.controls_.push_back(std::make_unique<Control>(f, static_cast<int>(i)));
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ControlDesign& c = d.controls[i];
        if (c.kind != ControlKind::Timer) continue;
        const int slot = static_cast<int>(i);
        const auto id = scheduler_.add(c.interval, c.enabled, [this, &f, slot] { timerTick(f, slot); });
        f.controls_[i]->timer_ = id;
        if (overlaps(c.wakeOn, reported)) {
            // Waits for its input, but looks once at the start: a key may
            // be down already.
            scheduler_.setHeld(id, true);
            scheduler_.poke(id);
        }
    }
    f.loaded_ = true;
    f.visible_ = false;
    f.setNativeHandles(nextHandle_, nextHandle_ + 1);
    nextHandle_ += 0x10;

    // The focus starts where Tab starts.
    const std::vector<int> order = tabOrder(d);
    f.focus_ = order.empty() ? -1 : order.front();

    updateWatch();
    if (observer_) observer_->formLoaded(f);
    fire(f, -1, Event::Load, {});
}

// Tells the platform which input the loaded windows' timers wait for.
void App::updateWatch() {
    if (!services_.input) return;
    InputKind kinds = InputKind::Nothing;
    for (const Form* f : order_) {
        if (!f->loaded_) continue;
        const FormDesign& d = f->design();
        for (std::size_t i = 0; i < f->controls_.size(); ++i)
            if (f->controls_[i]->timer_ != 0) kinds = kinds | d.controls[i].wakeOn;
    }
    if (kinds == watched_) return;
    watched_ = kinds;
    services_.input->watch(kinds);
}

void App::show(Form& f) {
    if (!f.loaded_) {
        load(f);
        if (!f.loaded_) return;  // its load step unloaded it again
    }
    shownInEvent_ = true;
    std::erase(shownOrder_, &f);
    shownOrder_.push_back(&f);
    if (!f.visible_) {
        // Opened from the window whose event runs; a window brought forward
        // keeps the one it was opened from.
        if (current_ && current_ != &f) openedBy_[&f] = current_;
        else openedBy_.erase(&f);
    }
    if (f.visible_) {
        if (observer_) observer_->formShown(f);  // brings it forward
        return;
    }
    f.visible_ = true;
    if (observer_) observer_->formShown(f);
}

void App::hide(Form& f) {
    if (!f.loaded_ || !f.visible_) return;
    f.visible_ = false;
    wentAway(f);
    if (observer_) observer_->formHidden(f);
}

void App::unload(Form& f) {
    if (!f.loaded_) return;
    fire(f, -1, Event::Unload, {});
    if (!f.loaded_) return;  // already unloaded from inside its own unload step
    if (f.visible_) wentAway(f);
    if (observer_) observer_->formUnloaded(f);
    for (auto& c : f.controls_)
        if (c->timer_ != 0) scheduler_.remove(c->timer_);
    f.controls_.clear();
    f.loaded_ = false;
    f.visible_ = false;
    f.focus_ = -1;
    updateWatch();
}

void App::setFocus(Form& f, int slot) {
    if (!f.loaded_ || slot < 0) return;
    if (!f.design().controls.at(static_cast<std::size_t>(slot)).takesFocus()) return;
    f.focus_ = slot;
    if (observer_) observer_->focusChanged(f, slot);
}

// ----------------------------------------------------------------- events

void App::fire(Form& f, int slot, Event ev, const EventArgs& args) {
    EventArgs a = args;
    if (slot >= 0) a.index = f.design().controls[static_cast<std::size_t>(slot)].index;
    f.fire(slot, ev, a);
}

void App::notifyChanged(Form& f, int slot) {
    if (observer_) observer_->controlChanged(f, slot);
}

void App::notifyReplaced(Form& f, int slot, const TextChange& c) {
    if (observer_) observer_->controlTextReplaced(f, slot, c);
}

// A click or an edit in a window may change what its waiting timers read
// (the macro's profile text, a box that the next tick overwrites).
void App::pokeWaiting(Form& f, InputKind kinds) {
    if (!f.loaded_) return;
    const FormDesign& d = f.design();
    for (std::size_t i = 0; i < f.controls_.size(); ++i) {
        const Control& c = *f.controls_[i];
        if (c.timer_ != 0 && overlaps(d.controls[i].wakeOn, kinds)) scheduler_.poke(c.timer_);
    }
}

void App::inputArrived(InputKind kinds) {
    for (Form* f : order_) pokeWaiting(*f, kinds);
}

void App::click(Form& f, int slot) {
    eventOf(f, [&] {
        if (f.loaded_) fire(f, slot, Event::Click, {});
        pokeWaiting(f, InputKind::Keys | InputKind::Pointer);
    });
}

void App::mouseMove(Form& f, int slot, int button, int shift, float x, float y) {
    eventOf(f, [&] {
        if (!f.loaded_) return;
        EventArgs a;
        a.button = button;
        a.shift = shift;
        a.x = x;
        a.y = y;
        fire(f, slot, Event::MouseMove, a);
    });
}

void App::textEdited(Form& f, int slot, std::string text) {
    eventOf(f, [&] {
        if (!f.loaded_ || slot < 0) return;
        Control& c = f.at(slot);
        if (c.text() == text) return;
        if (c.design().readOnly) {
            // Not the user's to change: put the control's own text back.
            if (c.buffered_) c.editor_->showAgain();
            notifyChanged(f, slot);
            return;
        }
        if (c.buffered_) {
            c.editor_->assignShown(text);  // the renderer already shows it
            c.textStale_ = false;
        }
        c.text_ = std::move(text);
        ++c.version_;
        fire(f, slot, Event::Change, {});
        pokeWaiting(f, InputKind::Keys | InputKind::Pointer);
    });
}

bool App::textChanged(Form& f, int slot, const TextChange& change) {
    bool applied = false;
    eventOf(f, [&] {
        if (!f.loaded_ || slot < 0) return;
        Control& c = f.at(slot);
        if (change.removed == 0 && change.inserted.empty()) {
            applied = true;
            return;
        }
        if (c.design().readOnly || !c.buffered_ || !c.editor_->applyShown(change)) {
            // Not the user's to change, not kept in parts, or not fitting
            // the text: the renderer shows the control's own text again.
            if (c.buffered_) c.editor_->showAgain();
            ++c.version_;
            notifyChanged(f, slot);
            return;
        }
        c.bufferChanged();
        applied = true;
        const TextSpan span{change.pos, change.removed,
                            TextBuffer::unitsOf(change.inserted, c.buffer().lineBreakUnits())};
        EventArgs a;
        a.change = &span;
        fire(f, slot, Event::Change, a);
    });
    return applied;
}

void App::editText(Form& f, int slot, const std::function<void(TextEditor&)>& input) {
    eventOf(f, [&] {
        if (!f.loaded_ || slot < 0) return;
        Control& c = f.at(slot);
        if (!c.buffered_) return;
        const std::uint64_t before = c.editor_->version();
        input(*c.editor_);
        if (c.editor_->version() != before) textEditedInPlace(f, slot, c.editor_->version() == before + 1);
    });
}

void App::textEditedInPlace(Form& f, int slot, bool oneChange) {
    Control& c = f.at(slot);
    c.bufferChanged();
    EventArgs a;
    if (oneChange) a.change = &c.editor_->lastChange();
    fire(f, slot, Event::Change, a);
    pokeWaiting(f, InputKind::Keys | InputKind::Pointer);
}

void App::checkBoxClicked(Form& f, int slot) {
    eventOf(f, [&] {
        if (!f.loaded_ || slot < 0) return;
        Control& c = f.at(slot);
        c.setValue(c.value() == 1.0f ? 0.0f : 1.0f);
        fire(f, slot, Event::Click, {});
    });
}

bool App::refusesClose(Form& f) {
    bool cancel = false;
    EventArgs a;
    a.cancel = &cancel;
    fire(f, -1, Event::QueryUnload, a);
    return cancel;
}

void App::closeRequested(Form& f) {
    eventOf(f, [&] {
        if (!f.loaded_) return;
        if (refusesClose(f)) return;
        unload(f);
    });
}

bool App::queryEnd() {
    bool agreed = true;
    event([&] {
        const std::vector<Form*> forms = order_;
        for (Form* f : forms) {
            if (!f->loaded_) continue;
            if (refusesClose(*f)) {
                agreed = false;
                return;
            }
        }
    });
    return agreed;
}

void App::focusMoved(Form& f, int slot) {
    eventOf(f, [&] {
        if (f.loaded_ && slot >= 0) f.focus_ = slot;
    });
}

void App::timerTick(Form& f, int slot) {
    // Each tick is an event of its own.
    eventOf(f, [&] {
        EventArgs a;
        a.periods = scheduler_.periodsDue();
        if (f.loaded_) fire(f, slot, Event::Timer, a);
    });
}

int App::runDueTimers() { return ended_ ? 0 : scheduler_.runDue(); }

}  // namespace gt

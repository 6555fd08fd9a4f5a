#include "runtime/form.h"

#include <stdexcept>

#include "runtime/text_buffer.h"
#include "runtime/text_editor.h"

namespace gt {

// ---------------------------------------------------------------- Control

Control::Control(Form& form, int slot) : form_(form), slot_(slot) {
    const ControlDesign& d = design();
    text_ = d.text;
    visible_ = true;
    if (d.kind == ControlKind::TextBox && d.multiLine) {
        buffered_ = true;
        editor_ = std::make_unique<TextEditor>(form.host_.editConventions(), form.host_.clock());
        editor_->setReadOnly(d.readOnly);
        // The design's text is where the box starts, not a step to undo;
        // no view shows it yet.
        editor_->assignShown(text_);
        editor_->showAgain();
    }
    switch (d.kind) {
    case ControlKind::ProgressBar:
        value_ = d.value;
        min_ = d.min;
        max_ = d.max;
        break;
    case ControlKind::CheckBox: value_ = static_cast<float>(d.checkValue); break;
    default: break;
    }
}

Control::~Control() = default;

const TextBuffer& Control::buffer() const { return editor_->buffer(); }

std::uint64_t Control::textVersion() const { return buffered_ ? editor_->version() : version_; }

const ControlDesign& Control::design() const { return form_.design().controls[static_cast<std::size_t>(slot_)]; }

const std::string& Control::text() const {
    if (textStale_) {
        text_ = editor_->buffer().str();
        textStale_ = false;
    }
    return text_;
}

void Control::setText(std::string text) {
    // Writing the value a control already holds changes nothing on screen,
    // so a selection the user is making in it is left alone.
    if (buffered_) {
        if (editor_->buffer().equals(text)) return;
        editor_->setText(text);
        text_ = std::move(text);
        textStale_ = false;
    } else {
        if (text == text_) return;
        text_ = std::move(text);
    }
    ++version_;
    form_.host_.notifyChanged(form_, slot_);
}

void Control::appendText(std::string_view utf8) {
    std::string copy(utf8);
    appendPart(copy);
}

void Control::appendPart(std::string& utf8) {
    if (utf8.empty()) return;
    if (!buffered_) {
        setText(text() + utf8);
        return;
    }
    TextChange c;
    c.pos = editor_->buffer().units();
    c.inserted = std::move(utf8);
    editor_->appendPart(c.inserted);
    textStale_ = true;
    text_.clear();
    text_.shrink_to_fit();
    form_.host_.notifyReplaced(form_, slot_, c);
    utf8 = std::move(c.inserted);
}

void Control::setValue(float v) {
    if (v == value_) return;
    value_ = v;
    form_.host_.notifyChanged(form_, slot_);
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    form_.host_.notifyChanged(form_, slot_);
}

bool Control::enabled() const { return timer_ != 0 && form_.host_.scheduler().enabled(timer_); }

void Control::setHeld(bool held) {
    if (timer_ != 0) form_.host_.scheduler().setHeld(timer_, held);
}

bool Control::held() const { return timer_ != 0 && form_.host_.scheduler().held(timer_); }

void Control::setEnabled(bool on) {
    if (timer_ != 0) form_.host_.scheduler().setEnabled(timer_, on);
}

int Control::interval() const { return timer_ != 0 ? form_.host_.scheduler().interval(timer_) : 0; }

void Control::setInterval(int ms) {
    if (timer_ != 0) form_.host_.scheduler().setInterval(timer_, ms);
}

void Control::SetFocus() { form_.host_.setFocus(form_, slot_); }

// ----------------------------------------------------------- HandlerTable

void HandlerTable::bind(std::string_view control, Event ev, Fn fn) {
    const auto e = static_cast<std::size_t>(ev);
    if (control == "Form") {
        table_[0][e] = std::move(fn);
        return;
    }
    bool found = false;
    for (std::size_t i = 0; i < design_.controls.size(); ++i) {
        if (design_.controls[i].name == control) {
            table_[i + 1][e] = fn;
            found = true;
        }
    }
    if (!found)
        throw std::logic_error("handler bound to unknown control " + std::string(control) + " of " + design_.name);
}

// ------------------------------------------------------------------- Form

Form::Form(App& app, const FormDesign& design) : app_(app), host_(hostOf(app)), design_(design) {}
Form::~Form() = default;

void Form::ensureBound() {
    if (handlers_) return;
    handlers_ = std::make_unique<HandlerTable>(design());
    bindHandlers(*handlers_);
}

void Form::Show() { host_.show(*this); }
void Form::Hide() { host_.hide(*this); }
void Form::Unload() { host_.unload(*this); }

Control& Form::ctrl(std::string_view name, int index) {
    if (!loaded_) throw std::logic_error(this->name() + " is not loaded");
    const int slot = design().slotOf(name, index);
    if (slot < 0) throw std::logic_error("no control " + std::string(name) + " in " + this->name());
    return *controls_[static_cast<std::size_t>(slot)];
}

Control& Form::at(int slot) {
    if (!loaded_) throw std::logic_error(name() + " is not loaded");
    return *controls_.at(static_cast<std::size_t>(slot));
}

void Form::fire(int slot, Event ev, const EventArgs& args) {
    if (const HandlerTable::Fn* fn = handlers_->find(slot, ev)) (*fn)(args);
}

}  // namespace gt

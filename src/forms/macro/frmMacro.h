// Window frmMacro: "Macro Usuarios / GM". Runs the hotkey dispatcher while it
// is loaded; the profile is the text of its Status box.
#pragma once

#include "base/key_delivery.h"
#include "forms/macro/dispatcher.h"
#include "runtime/form.h"

namespace gt {

class frmMacro final : public Form {
public:
    explicit frmMacro(App& app);
    static const FormDesign& Design();

    // The hotkeys and their repeat switches, for as long as the window
    // object lives.
    macro::HotkeyDispatcher& dispatcher() { return dispatcher_; }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Form_Load();
    void Form_Unload();

    // The profile buttons and "Teclas" are described by the profile they
    // act on, "Estado: Usuarios": a screen reader tells it on the button
    // and again when a click changes it.
    std::string description(int slot) const override;

protected:
    void bindHandlers(HandlerTable& t) override;

private:
    const std::string& statusText();
    void tellIfRefused();

    macro::HotkeyDispatcher dispatcher_;
    // Which game processes the user has been told about, for the whole run.
    keys::RefusalNotice refused_;
};

}  // namespace gt

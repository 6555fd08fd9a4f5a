// The start-up splash: a borderless picture with a progress bar that a 1 ms
// timer fills in twenty steps; then the main menu window takes its place.
#pragma once

#include "runtime/form.h"

namespace gt {

class frmCargar final : public Form {
public:
    explicit frmCargar(App& app) : Form(app, Design()) {}
    static const FormDesign& Design();

    void Timer1_Timer();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

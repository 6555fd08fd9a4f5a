// Window frmMacro: "Macro Usuarios / GM".
#pragma once

#include "shell/form.h"

namespace gt {

class frmMacro final : public Form {
public:
    explicit frmMacro(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

    void Form_Unload();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

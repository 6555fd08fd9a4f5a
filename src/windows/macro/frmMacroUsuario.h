// Window frmMacroUsuario: "Usuarios".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmMacroUsuario final : public Form {
public:
    explicit frmMacroUsuario(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

// Window frmComandos: "Comandos Gm".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmComandos final : public Form {
public:
    explicit frmComandos(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

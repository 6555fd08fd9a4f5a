// Window frmConfigurar: "Configurar Gm Tolvane".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmConfigurar final : public Form {
public:
    explicit frmConfigurar(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

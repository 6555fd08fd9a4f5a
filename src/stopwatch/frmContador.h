// Window frmContador: "Contador".
#pragma once

#include "shell/form.h"

namespace gt {

class frmContador final : public Form {
public:
    explicit frmContador(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

    void Form_Unload();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

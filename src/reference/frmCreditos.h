// Window frmCreditos: "Creditos".
#pragma once

#include "shell/form.h"

namespace gt {

class frmCreditos final : public Form {
public:
    explicit frmCreditos(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

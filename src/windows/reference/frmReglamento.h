// Window frmReglamento: "Reglamento".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmReglamento final : public Form {
public:
    explicit frmReglamento(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

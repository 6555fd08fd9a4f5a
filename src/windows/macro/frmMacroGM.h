// Window frmMacroGM: "GM".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmMacroGM final : public Form {
public:
    explicit frmMacroGM(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

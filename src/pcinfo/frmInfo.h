// Window frmInfo: "Informacion de tu PC".
#pragma once

#include "shell/form.h"

namespace gt {

class frmInfo final : public Form {
public:
    explicit frmInfo(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

// Window frmNPC: "NPC Comunes".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmNPC final : public Form {
public:
    explicit frmNPC(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

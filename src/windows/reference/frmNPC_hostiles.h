// Window frmNPC_hostiles: "Listado de NPC - HOSTILES".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmNPC_hostiles final : public Form {
public:
    explicit frmNPC_hostiles(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

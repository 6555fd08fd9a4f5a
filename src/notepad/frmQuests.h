// Window frmQuests: "Quests / Torneos".
#pragma once

#include "shell/form.h"

namespace gt {

class frmQuests final : public Form {
public:
    explicit frmQuests(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

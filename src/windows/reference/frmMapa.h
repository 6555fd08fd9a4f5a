// Window frmMapa: "Mapa Velmora Online".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmMapa final : public Form {
public:
    explicit frmMapa(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

// Window frmObjetos: "Lista de Objetos (Util para editar Charfiles)".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmObjetos final : public Form {
public:
    explicit frmObjetos(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

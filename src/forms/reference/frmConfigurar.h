// Window frmConfigurar: "Configurar Gm Tolvane".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmConfigurar final : public Form {
public:
    explicit frmConfigurar(App& app) : Form(app, Design()) {}
    static const FormDesign& Design();
};

}  // namespace gt

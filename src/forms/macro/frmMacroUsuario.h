// Window frmMacroUsuario: "Usuarios", the key legend of the user profile: a fixed single-border window
// shown in the task bar, holding one array of left-aligned labels, Label1.
// Fixed labels only: nothing to handle.
#pragma once

#include "runtime/form.h"

namespace gt {

class frmMacroUsuario final : public Form {
public:
    explicit frmMacroUsuario(App& app) : Form(app, Design()) {}
    static const FormDesign& Design();
};

}  // namespace gt

// Window frmMacroGM: "GM", the key legend of the Game Master profile: a fixed single-border window
// shown in the task bar, holding one array of left-aligned labels, Label1.
// Fixed labels only: nothing to handle.
#pragma once

#include "runtime/form.h"

namespace gt {

class frmMacroGM final : public Form {
public:
    explicit frmMacroGM(App& app) : Form(app, Design()) {}
    static const FormDesign& Design();
};

}  // namespace gt

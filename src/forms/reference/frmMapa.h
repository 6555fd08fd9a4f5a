// Window frmMapa: "Mapa Velmora Online".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmMapa final : public Form {
public:
    explicit frmMapa(App& app) : Form(app, Design()) {}
    static const FormDesign& Design();
};

}  // namespace gt

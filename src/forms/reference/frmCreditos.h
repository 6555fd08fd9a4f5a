// Window frmCreditos: "Creditos".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmCreditos final : public Form {
public:
    explicit frmCreditos(App& app) : Form(app, Design()) {}
    static const FormDesign& Design();

    // The author's note beside the picture (UTF-8).
    static const char* const kNote;
};

}  // namespace gt

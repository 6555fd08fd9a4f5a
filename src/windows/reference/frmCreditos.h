// Window frmCreditos: "Creditos".
#pragma once

#include "runtime/form.h"

namespace gt {

class frmCreditos final : public Form {
public:
    explicit frmCreditos(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

    // The author's note beside the picture (UTF-8).
    static const char* const kNote;

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

// Window frmInfo: "Informacion de tu PC". Shows the local host name and IPv4
// address, asked of the platform every 500 ms while the window is open.
#pragma once

#include "runtime/form.h"

namespace gt {

class frmInfo final : public Form {
public:
    explicit frmInfo(App& app) : Form(app, Design()) {}
    static const FormDesign& Design();

    void Timer1_Timer();

protected:
    void bindHandlers(HandlerTable& t) override;
};

}  // namespace gt

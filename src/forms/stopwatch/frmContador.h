// Window frmContador: "Contador", the tournament stopwatch. The four counters
// are the texts of four labels, each named one unit finer than what it holds:
// MiliSegundos = seconds, Segundos = minutes, Minutos = hours, Horas = days.
#pragma once

#include "runtime/form.h"

namespace gt {

class frmContador final : public Form {
public:
    explicit frmContador(App& app) : Form(app, Design()) {}
    static const FormDesign& Design();

    void Form_Load();
    void Form_Unload();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Check1_Click();
    void Timer1_Timer(const EventArgs& a);

protected:
    void bindHandlers(HandlerTable& t) override;

private:
    void resetCounters();
};

}  // namespace gt

// Window frmQuests: "Quests / Torneos", the participants notepad. Its whole
// content is the text of txtContenido; "Abrir Personajes" and "Guardar" read
// and write quests.dat in the program's data folder.
#pragma once

#include <string>

#include "platform/file_store.h"
#include "shell/form.h"

namespace gt {

class frmQuests final : public Form {
public:
    explicit frmQuests(App& app) : Form(app) {}
    const FormDesign& design() const override;
    static const FormDesign& Design();

    static constexpr const char* kFileName = "quests.dat";
    static constexpr const char* kTitle = "Gm_tolvane";

    void cmdAbrir_Click();
    void cmdGuardar_Click(const EventArgs& a);
    void cmdLimpiar_Click(const EventArgs& a);

    // The Spanish wording of a file fault, for the messages.
    static std::string reason(const FileStatus& s);

protected:
    void bindHandlers(HandlerTable& t) override;

private:
    void tell(const std::string& message);
};

}  // namespace gt

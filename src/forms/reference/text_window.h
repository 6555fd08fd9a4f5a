// The five text reference windows: each a black fixed tool window holding
// one multi-line text box, Text1, whose initial content is a reference text
// shipped with the program. They differ only in their row of the table in
// text_window.cpp; each is a window type of its own, with its own single
// instance.
#pragma once

#include "runtime/form.h"

namespace gt {

enum class TextWindowId { Comandos, Reglamento, NPC, NPC_hostiles, Objetos };

// The design of one text window, built from its row.
FormDesign textWindowDesign(TextWindowId id);

// No handlers: nothing runs in these windows.
template <TextWindowId Id>
class TextWindow final : public Form {
public:
    explicit TextWindow(App& app) : Form(app, Design()) {}
    static const FormDesign& Design() {
        static const FormDesign d = textWindowDesign(Id);
        return d;
    }
};

}  // namespace gt

#include "forms/reference/frmConfigurar.h"

#include "runtime/look.h"

namespace gt {

// An empty black window: nothing here is set up yet.
const FormDesign& frmConfigurar::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "frmConfigurar", .caption = "Configurar Gm Tolvane", .clientWidth = 4680, .clientHeight = 3195, .backColor = look::kBlack,
    };
    // clang-format on
    return d;
}

}  // namespace gt

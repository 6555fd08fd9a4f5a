// Text measured in columns: one a character, tabs to the next multiple of
// eight; a page of three lines.
#pragma once

#include <string_view>

#include "runtime/text_editor.h"

namespace gt::test {

class Columns : public EditLayout {
public:
    int width(std::u16string_view s) const override {
        int x = 0;
        for (char16_t c : s) x = c == u'\t' ? (x / 8 + 1) * 8 : x + 1;
        return x;
    }
    long long pageLines() const override { return 3; }
};

}  // namespace gt::test

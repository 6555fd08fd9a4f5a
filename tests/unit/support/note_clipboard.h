// A clipboard for the editor's tests: it holds what was put on it, and
// notes how the watched editor's text stood at that moment (its version),
// so that a test sees whether the text went there before or after an edit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text_edit_menu.h"

namespace gt::test {

class NoteClipboard : public EditClipboard {
public:
    void setText(std::u16string_view shown) override {
        held = std::u16string(shown);
        ++sets;
        if (watched) versionWhenSet = watched->version();
    }
    std::u16string text() override { return held; }

    std::u16string held;
    int sets = 0;
    const TextEditor* watched = nullptr;
    std::uint64_t versionWhenSet = 0;
};

}  // namespace gt::test

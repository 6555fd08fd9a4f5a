// The modal message box, provided by the front end.
#pragma once

#include <string_view>

namespace gt {

constexpr int vbOKOnly = 0;
constexpr int vbOK = 1;

class ModalMessage {
public:
    virtual ~ModalMessage() = default;
    // Shows `prompt` modally with `title`; returns the button pressed.
    virtual int MsgBox(std::string_view prompt, int style, std::string_view title) = 0;
};

}  // namespace gt

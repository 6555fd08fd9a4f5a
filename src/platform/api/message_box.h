// The modal message box, provided by the front end.
#pragma once

#include <string_view>

namespace gt {

// Styles: the buttons, and which of them Enter presses.
constexpr int vbOKOnly = 0;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbDefaultButton2 = 256;
constexpr int vbButtons = 7;  // the part of a style that names the buttons

// The button pressed. Closing a box that has "Cancelar" (or pressing
// Escape) is vbCancel; a "Sí"/"No" box without it cannot be closed so.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// The buttons' words, the same on both systems whatever their language.
constexpr const char* kYesText = "S\xC3\xAD";
constexpr const char* kNoText = "No";
constexpr const char* kCancelText = "Cancelar";

class ModalMessage {
public:
    virtual ~ModalMessage() = default;
    // Shows `prompt` modally with `title`; returns the button pressed.
    virtual int MsgBox(std::string_view prompt, int style, std::string_view title) = 0;
};

}  // namespace gt

// How a text box shows the program's text, for both front ends. The widget
// holds UTF-16; a line break (CR LF) is shown as the widget's own line
// break, and the three characters that a text box cannot show as what they
// are - a CR or an LF that is not part of a line break, and NUL - are shown
// as the visible symbols U+240D (␍), U+240A (␊) and U+2400 (␀). Each is one
// UTF-16 unit, as the character it stands for is one, so positions agree
// with TextBuffer's. Reading the widget's text back turns each symbol into
// its character again, so every character survives showing and editing.
#pragma once

#include <string>
#include <string_view>

namespace gt::display {

constexpr char16_t kCr = 0x240D;
constexpr char16_t kLf = 0x240A;
constexpr char16_t kNul = 0x2400;

// `lineBreak` is what the widget takes for a line break: u"\n" for Qt's text
// document, u"\r\n" for the Windows edit control.
std::u16string toDisplay(std::string_view utf8, std::u16string_view lineBreak);

// The widget's text back: CR LF, a lone CR or LF and U+2029 (a paragraph
// separator) are each one line break; the symbols are their characters.
std::string fromDisplay(std::u16string_view shown);

}  // namespace gt::display

// UTF-8 <-> UTF-16, as the wide Windows calls take their strings.
#pragma once

#include <string>
#include <string_view>

namespace gt::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

}  // namespace gt::win32

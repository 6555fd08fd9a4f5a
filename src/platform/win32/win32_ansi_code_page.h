// The system's ANSI code page on Windows: how quests.dat's bytes become text
// and back.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/file_store.h"

namespace gt::win32 {

// The conversions of a Windows code page (the system's ANSI code page by
// default). Characters without an exact byte sequence - no best fit, no "?" -
// are reported as unencodable.
class Win32AnsiCodePage final : public AnsiCodePage {
public:
    Win32AnsiCodePage();
    explicit Win32AnsiCodePage(unsigned codePage);
    std::string toUtf8(std::string_view bytes) const override;
    void appendUtf8(std::string_view bytes, std::string& out) const override;
    std::string fromUtf8(std::string_view utf8, std::vector<char32_t>& unencodable) const override;
    std::size_t wholeCharacters(std::string_view bytes) const override;
    unsigned codePage() const { return cp_; }

private:
    unsigned cp_;
    // A single-byte code page's characters as UTF-8, byte by byte (up to 3
    // bytes each, `utf8Len_` of them), so that a file decodes in one pass;
    // empty lengths where the code page is not single-byte.
    std::array<std::array<char, 3>, 256> utf8_{};
    std::array<unsigned char, 256> utf8Len_{};
};

}  // namespace gt::win32

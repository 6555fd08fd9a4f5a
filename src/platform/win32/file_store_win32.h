// quests.dat and its like on Windows: text in the system's ANSI code page,
// read whole or in parts, replaced through a temporary file in the same
// folder that is flushed and then moved over the old file with
// write-through. A symbolic link under the name stays a link; the file it
// leads to is replaced.
#pragma once

#include <array>

#include "platform/win32/wide_win32.h"

#include "platform/api/file_store.h"

namespace gt::win32 {

// The conversions of a Windows code page (the system's ANSI code page by
// default). Characters without an exact byte sequence - no best fit, no "?" -
// are reported as unencodable.
class AnsiCodePageWin32 final : public AnsiCodePage {
public:
    AnsiCodePageWin32();
    explicit AnsiCodePageWin32(unsigned codePage);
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

class FileStoreWin32 final : public FileStore {
public:
    const AnsiCodePage& codePage() const override { return cp_; }
    std::string pathOf(std::string_view folder, std::string_view name) const override;
    FileStatus readAll(std::string_view folder, std::string_view name, std::string& bytes) override;
    FileStatus replace(std::string_view folder, std::string_view name, std::string_view bytes) override;
    FileStatus openRead(std::string_view folder, std::string_view name,
                        std::unique_ptr<FileReader>& reader) override;

    // The fault that a Windows error code stands for, with the system's wording.
    static FileStatus fromError(unsigned long error);

private:
    AnsiCodePageWin32 cp_;
    unsigned counter_ = 0;
};

}  // namespace gt::win32

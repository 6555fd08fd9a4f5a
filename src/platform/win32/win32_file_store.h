// quests.dat and its like on Windows: text in the system's ANSI code page,
// read whole or in parts, replaced through a temporary file in the same
// folder that is flushed and then moved over the old file with
// write-through. A symbolic link under the name stays a link; the file it
// leads to is replaced.
#pragma once

#include "platform/api/file_store.h"
#include "platform/win32/win32_ansi_code_page.h"
#include "platform/win32/win32_wide.h"

namespace gt::win32 {

class Win32FileStore final : public FileStore {
public:
    const AnsiCodePage& codePage() const override { return cp_; }
    bool utf8WithMark() const override { return true; }
    std::string pathOf(std::string_view folder, std::string_view name) const override;
    FileStatus readAll(std::string_view folder, std::string_view name, std::string& bytes) override;
    FileStatus replace(std::string_view folder, std::string_view name, std::string_view bytes) override;
    FileStatus openRead(std::string_view folder, std::string_view name, std::unique_ptr<FileReader>& reader) override;
    FileStatus stamp(std::string_view folder, std::string_view name, FileStamp& out) override;

    // The fault that a Windows error code stands for, with the system's wording.
    static FileStatus fromError(unsigned long error);

private:
    Win32AnsiCodePage cp_;
    unsigned counter_ = 0;
};

}  // namespace gt::win32

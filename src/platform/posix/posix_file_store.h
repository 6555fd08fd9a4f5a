// quests.dat and its like on Linux: Windows-1252 text, read whole or in
// parts, replaced through a temporary file in the same folder that is
// flushed to the disk and then renamed over the old file. A symbolic link
// under the name stays a link; the file it leads to is replaced.
#pragma once

#include "platform/api/file_store.h"

namespace gt::posix {

class PosixFileStore final : public FileStore {
public:
    const AnsiCodePage& codePage() const override { return cp_; }
    std::string pathOf(std::string_view folder, std::string_view name) const override;
    FileStatus readAll(std::string_view folder, std::string_view name, std::string& bytes) override;
    FileStatus replace(std::string_view folder, std::string_view name, std::string_view bytes) override;
    FileStatus openRead(std::string_view folder, std::string_view name, std::unique_ptr<FileReader>& reader) override;
    FileStatus stamp(std::string_view folder, std::string_view name, FileStamp& out) override;

    // The fault that an errno value stands for, with the system's wording.
    static FileStatus fromErrno(int err);

private:
    Windows1252 cp_;
    unsigned counter_ = 0;
};

}  // namespace gt::posix

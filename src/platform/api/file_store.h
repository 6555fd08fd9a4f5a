// Whole files in one folder: read at once, and replaced safely (the old file
// stays as it was unless the new one is complete). Also the conversion
// between the program's text (UTF-8) and the system's ANSI code page, the
// encoding of the program's files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"

namespace gt {

// Why a file operation failed, as far as the user needs to know.
enum class FileFault {
    None,
    NotFound,      // the file (or its folder) does not exist
    AccessDenied,  // no permission
    ReadOnly,      // read-only file, folder or medium
    NoSpace,       // disk or quota full, or the file grew past a size limit
    InUse,         // another program holds the file
    NotAFile,      // the name belongs to a folder or a device
    BrokenLink,    // a symbolic link to nothing; detail: where it points
    FolderIsFile,  // a folder on the way is a file
    LinkLoop,      // symbolic links that lead round in a circle
    NameTooLong,   // the path is longer than the system takes
    BadName,       // the name holds what the system refuses in a name
    DiskError,     // the disk or its medium failed to read or write
    TooManyFiles,  // the system or the program has too many files open
    NoMemory,      // the system is out of memory
    NetworkLost,   // a network folder stopped answering
    Other,         // anything else; detail: the system's number for it
};

struct FileStatus {
    FileFault fault = FileFault::None;
    std::string detail;  // BrokenLink: the link's target; Other: the error's number
    bool ok() const { return fault == FileFault::None; }
};

class AnsiCodePage {
public:
    virtual ~AnsiCodePage() = default;
    // Every byte sequence gives some text.
    virtual std::string toUtf8(std::string_view bytes) const = 0;
    // The same, appended to `out` (whose room a caller may keep from one
    // part of a file to the next).
    virtual void appendUtf8(std::string_view bytes, std::string& out) const { out += toUtf8(bytes); }
    // Characters that the code page cannot hold are listed in `unencodable`
    // (each code point once, in order of appearance; malformed UTF-8 counts
    // as U+FFFD), never replaced by a look-alike or "?"; the result is only
    // meaningful when that list stays empty.
    virtual std::string fromUtf8(std::string_view utf8, std::vector<char32_t>& unencodable) const = 0;
    // How many bytes of `bytes` make whole characters: all of them in a
    // single-byte code page; a double-byte one may leave a lead byte over.
    virtual std::size_t wholeCharacters(std::string_view bytes) const { return bytes.size(); }
};

// Windows-1252: the ANSI code page on a system that has none of its own.
class Windows1252 final : public AnsiCodePage {
public:
    std::string toUtf8(std::string_view bytes) const override { return cp1252::toUtf8(bytes); }
    void appendUtf8(std::string_view bytes, std::string& out) const override { cp1252::appendText(out, bytes); }
    std::string fromUtf8(std::string_view utf8, std::vector<char32_t>& unencodable) const override {
        return cp1252::fromUtf8(utf8, &unencodable);
    }
};

// The hidden temporary a save writes beside the file it replaces:
// ".<name>.tmp-<process>-<n>". The process in its name tells a save cut
// short (its process gone) from one still running in another copy of the
// program.
inline std::string temporaryName(std::string_view name, unsigned long process, unsigned n) {
    std::string t(".");
    t.append(name).append(".tmp-").append(std::to_string(process)).append("-").append(std::to_string(n));
    return t;
}

// The process that wrote `entry` as a temporary of `name`; 0 when `entry`
// is no such temporary.
inline unsigned long temporaryProcess(std::string_view entry, std::string_view name) {
    const std::size_t head = name.size() + 6;  // "." name ".tmp-"
    if (entry.size() <= head || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry.substr(1 + name.size(), 5) != ".tmp-")
        return 0;
    unsigned long process = 0;
    std::size_t i = head;
    for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i) {
        process = process * 10 + static_cast<unsigned long>(entry[i] - '0');
        if (process > 0x7fffffffUL) return 0;  // no process number of either system
    }
    if (i == head || i + 1 >= entry.size() || entry[i] != '-') return 0;
    for (++i; i < entry.size(); ++i)
        if (entry[i] < '0' || entry[i] > '9') return 0;
    return process;
}

// A file beside the one a save replaced, as the folder lists it.
struct FolderEntry {
    std::string name;
    bool regular = false;      // a plain file (not a link, folder or device)
    long long ageSeconds = 0;  // since it was last written
};

// A save that was cut short (the program killed, the machine switched off)
// leaves its hidden temporary behind; the old file is whole, but the litter
// would pile up. The temporaries of `name` among `entries` to remove: those
// of another process that is gone (`gone`), once they are ten minutes old,
// so that a save still running elsewhere (another copy of the program,
// another machine on a shared folder) is never touched.
inline std::vector<std::string> staleTemporaries(const std::vector<FolderEntry>& entries, std::string_view name,
                                                 unsigned long ownProcess,
                                                 const std::function<bool(unsigned long)>& gone) {
    std::vector<std::string> out;
    for (const FolderEntry& e : entries) {
        const unsigned long process = temporaryProcess(e.name, name);
        if (process == 0 || process == ownProcess || !e.regular || e.ageSeconds < 10 * 60) continue;
        if (gone(process)) out.push_back(e.name);
    }
    return out;
}

// Which file a name stands for, and how it stood: enough to tell that
// another program saved over it since (a new file renamed over it, more
// bytes, or a newer time of last writing).
struct FileStamp {
    bool exists = false;
    std::uint64_t volume = 0, file = 0;  // the file's identity on its disk
    std::uint64_t size = 0;
    std::int64_t written = 0;  // the time of its last writing, in the system's finest unit
};

enum class DiskChange {
    Same,      // still the file that was opened or saved
    Replaced,  // another file now has its name (another editor's save)
    Changed,   // the same file, written since (more or fewer bytes, or a newer time)
    Deleted,   // no file has the name any more
    Created,   // a file has the name where there was none
};

inline DiskChange diskChange(const FileStamp& known, const FileStamp& now) {
    if (!known.exists) return now.exists ? DiskChange::Created : DiskChange::Same;
    if (!now.exists) return DiskChange::Deleted;
    if (known.volume != now.volume || known.file != now.file) return DiskChange::Replaced;
    if (known.size != now.size || known.written != now.written) return DiskChange::Changed;
    return DiskChange::Same;
}

// A file open for reading, read in parts.
class FileReader {
public:
    virtual ~FileReader() = default;
    // Appends up to `max` bytes to `out`; `end` becomes true once the whole
    // file has been read.
    virtual FileStatus read(std::size_t max, std::string& out, bool& end) = 0;
};

class FileStore {
public:
    virtual ~FileStore() = default;

    virtual const AnsiCodePage& codePage() const = 0;

    // Whether UTF-8 text files of this system begin with the mark EF BB BF
    // (as Windows Notepad writes them).
    virtual bool utf8WithMark() const { return false; }

    // The full path of `name` in `folder`, as the user would write it.
    virtual std::string pathOf(std::string_view folder, std::string_view name) const = 0;

    // Reads the whole file into `bytes`. On failure `bytes` is left as it was.
    virtual FileStatus readAll(std::string_view folder, std::string_view name, std::string& bytes) = 0;

    // Makes `bytes` the whole content of the file, creating it (and a missing
    // folder) when needed. Either the file afterwards holds exactly `bytes`,
    // flushed to the disk, or - on failure - it is byte for byte as it was
    // and no temporary file is left in the folder.
    virtual FileStatus replace(std::string_view folder, std::string_view name, std::string_view bytes) = 0;

    // How the file stands now (one look at it, nothing read); a missing
    // file is no fault (exists stays false). A link is followed.
    virtual FileStatus stamp(std::string_view folder, std::string_view name, FileStamp& out) = 0;

    // Opens the file for reading in parts; the file stays open until the
    // reader is destroyed. By default the whole file is read at once.
    virtual FileStatus openRead(std::string_view folder, std::string_view name, std::unique_ptr<FileReader>& reader);
};

inline FileStatus FileStore::openRead(std::string_view folder, std::string_view name,
                                      std::unique_ptr<FileReader>& reader) {
    class Whole final : public FileReader {
    public:
        explicit Whole(std::string bytes) : bytes_(std::move(bytes)) {}
        FileStatus read(std::size_t max, std::string& out, bool& end) override {
            const std::size_t n = std::min(max, bytes_.size() - at_);
            out.append(bytes_, at_, n);
            at_ += n;
            end = at_ == bytes_.size();
            return {};
        }

    private:
        std::string bytes_;
        std::size_t at_ = 0;
    };
    std::string bytes;
    FileStatus st = readAll(folder, name, bytes);
    if (st.ok()) reader = std::make_unique<Whole>(std::move(bytes));
    return st;
}

}  // namespace gt

#include "platform/posix/posix_file_store.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gt::posix {

namespace {

// Closes a descriptor on every way out unless released.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// Creates `folder` and any missing parents, private to the user (they hold
// the user's own data).
int makeFolders(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    const auto slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (const int e = makeFolders(folder.substr(0, slash)); e != 0) return e;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

// Removes the temporaries that saves cut short left beside `name`.
void sweepStaleTemporaries(const std::string& folder, std::string_view name) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    const std::time_t now = std::time(nullptr);
    std::vector<FolderEntry> entries;
    while (const dirent* e = ::readdir(d)) {
        FolderEntry entry{e->d_name};
        if (temporaryProcess(entry.name, name) == 0) continue;
        struct stat st {};
        if (::lstat((folder + "/" + entry.name).c_str(), &st) != 0) continue;
        entry.regular = S_ISREG(st.st_mode);
        entry.ageSeconds = now - st.st_mtime;
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    const auto gone = [](unsigned long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; };
    std::string path = folder + "/";
    const std::size_t base = path.size();
    for (const std::string& stale : staleTemporaries(entries, name, static_cast<unsigned long>(::getpid()), gone)) {
        path.resize(base);
        path += stale;
        ::unlink(path.c_str());
    }
}

int writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Where a symbolic link finally leads, following links to links. 0 with the
// path of the file at the end; ENOENT with the path that is missing when
// the link leads nowhere; another errno on any other failure.
int followLinks(const std::string& link, std::string& out) {
    std::string path = link;
    for (int hops = 0; hops < 40; ++hops) {
        char buf[4096];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n < 0) return errno;
        std::string next(buf, static_cast<std::size_t>(n));
        if (next.empty()) return ENOENT;
        if (next[0] != '/') {
            const auto slash = path.find_last_of('/');
            std::string target = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
            target += '/';
            target += next;
            next = std::move(target);
        }
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0) {
            const int e = errno;
            out = next;
            return e;
        }
        path = next;
        if (!S_ISLNK(st.st_mode)) {
            out = path;
            return 0;
        }
    }
    return ELOOP;
}

class PosixReader final : public FileReader {
public:
    explicit PosixReader(int fd) : fd_(fd) {}
    ~PosixReader() override { ::close(fd_); }
    FileStatus read(std::size_t max, std::string& out, bool& end) override {
        end = false;
        std::size_t got = 0;
        const std::size_t start = out.size();
        out.resize(start + max);
        while (got < max) {
            const ssize_t n = ::read(fd_, out.data() + start + got, max - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                const int e = errno;
                out.resize(start + got);
                return PosixFileStore::fromErrno(e);
            }
            if (n == 0) {
                end = true;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        out.resize(start + got);
        return {};
    }

private:
    int fd_;
};

}  // namespace

namespace {

// Opens a file to read it from the start; a folder, pipe or device is not a
// file.
FileStatus openToRead(const std::string& path, Fd& f, struct stat* info) {
    // O_NONBLOCK: a pipe or device under that name must not hang the window.
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (f.fd < 0) return PosixFileStore::fromErrno(errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return PosixFileStore::fromErrno(errno);
    if (!S_ISREG(st.st_mode)) return {FileFault::NotAFile, {}};
    if (info) *info = st;
    return {};
}

}  // namespace

FileStatus PosixFileStore::openRead(std::string_view folder, std::string_view name,
                                    std::unique_ptr<FileReader>& reader) {
    Fd f;
    if (FileStatus st = openToRead(pathOf(folder, name), f, nullptr); !st.ok()) return st;
    reader = std::make_unique<PosixReader>(f.release());
    return {};
}

FileStatus PosixFileStore::stamp(std::string_view folder, std::string_view name, FileStamp& out) {
    out = {};
    struct stat st {};
    if (::stat(pathOf(folder, name).c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return fromErrno(errno);
    }
    out.exists = true;
    out.volume = static_cast<std::uint64_t>(st.st_dev);
    out.file = static_cast<std::uint64_t>(st.st_ino);
    out.size = static_cast<std::uint64_t>(st.st_size);
    out.written = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return {};
}

FileStatus PosixFileStore::fromErrno(int err) {
    FileStatus s;
    switch (err) {
    case ENOENT: s.fault = FileFault::NotFound; break;
    case ENOTDIR: s.fault = FileFault::FolderIsFile; break;
    case EACCES:
    case EPERM: s.fault = FileFault::AccessDenied; break;
    case EROFS: s.fault = FileFault::ReadOnly; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: s.fault = FileFault::NoSpace; break;
    case ETXTBSY:
    case EBUSY: s.fault = FileFault::InUse; break;
    case EISDIR:
    case ENXIO:
    case ENODEV: s.fault = FileFault::NotAFile; break;
    case ELOOP: s.fault = FileFault::LinkLoop; break;
    case ENAMETOOLONG: s.fault = FileFault::NameTooLong; break;
    case EILSEQ: s.fault = FileFault::BadName; break;
    case EIO: s.fault = FileFault::DiskError; break;
    case EMFILE:
    case ENFILE: s.fault = FileFault::TooManyFiles; break;
    case ENOMEM: s.fault = FileFault::NoMemory; break;
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case ETIMEDOUT: s.fault = FileFault::NetworkLost; break;
    default:
        s.fault = FileFault::Other;
        s.detail = std::to_string(err);
        break;
    }
    return s;
}

std::string PosixFileStore::pathOf(std::string_view folder, std::string_view name) const {
    std::string p(folder);
    if (p.empty() || p.back() != '/') p.push_back('/');
    p.append(name);
    return p;
}

FileStatus PosixFileStore::readAll(std::string_view folder, std::string_view name, std::string& bytes) {
    Fd f;
    struct stat st {};
    if (FileStatus s = openToRead(pathOf(folder, name), f, &st); !s.ok()) return s;
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fromErrno(errno);
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    bytes = std::move(data);
    return {};
}

FileStatus PosixFileStore::replace(std::string_view folderView, std::string_view nameView, std::string_view bytes) {
    std::string folder(folderView);
    std::string name(nameView);
    std::string target = pathOf(folder, name);

    if (const int e = makeFolders(folder); e != 0) return fromErrno(e);

    // A symbolic link stays a link: the file it leads to is replaced, with
    // the temporary file beside that one. A link to nothing is refused, as
    // the file it names would otherwise be made somewhere the user does not
    // expect, or the link lost.
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::string end;
        if (const int e = followLinks(target, end); e != 0) {
            if (e == ENOENT) return {FileFault::BrokenLink, end};
            return fromErrno(e);
        }
        target = end;
        const auto slash = target.find_last_of('/');
        folder = slash == 0 ? "/" : target.substr(0, slash);
        name = target.substr(slash + 1);
    }

    // The old file decides the new one's permissions; a file the user made
    // read-only is not replaced behind their back.
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed) {
        if (!S_ISREG(old.st_mode)) return {FileFault::NotAFile, {}};
        if (::access(target.c_str(), W_OK) != 0) {
            FileStatus s = fromErrno(errno);
            if (s.fault == FileFault::AccessDenied) s.fault = FileFault::ReadOnly;
            return s;
        }
    } else if (errno != ENOENT) {
        return fromErrno(errno);
    }

    // A hidden temporary beside the target, so the rename stays inside one
    // filesystem.
    std::string temp;
    Fd f;
    for (int attempt = 0; attempt < 100 && f.fd < 0; ++attempt) {
        temp = pathOf(folder, temporaryName(name, static_cast<unsigned long>(::getpid()), ++counter_));
        f.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (f.fd < 0 && errno != EEXIST) return fromErrno(errno);
    }
    if (f.fd < 0) return fromErrno(EEXIST);

    int err = 0;
    if (existed) ::fchmod(f.fd, old.st_mode & 07777);  // best effort, as a new file would be
    err = writeAll(f.fd, bytes);
    if (err == 0) {
        while (::fsync(f.fd) != 0) {
            if (errno != EINTR) {
                err = errno;
                break;
            }
        }
    }
    const int fd = f.release();
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return fromErrno(err);
    }

    // Make the rename itself durable. The new file is in place by now, so a
    // failure here cannot be undone and is not reported.
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
    sweepStaleTemporaries(folder, name);
    return {};
}

}  // namespace gt::posix

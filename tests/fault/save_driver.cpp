// Saves quests.dat through the Linux file store, again and again, so that a
// test can kill it at any moment and look at what is left.
//
//   save_driver save <folder>    prints "start N" for the generation found in
//                                quests.dat (0 when there is none), then
//                                saves N+1, N+2, ... until killed, printing
//                                "saved M" after each save returns
//   save_driver save-in-place <folder>
//                                the same, but truncating and writing
//                                quests.dat in place: the naive way, which
//                                the check must catch (a control run)
//   save_driver check <folder> <last>
//                                when quests.dat holds exactly generation
//                                <last> or <last>+1 (the old or the new
//                                content), prints that number and exits 0;
//                                exits 1 otherwise
//
// Each generation has its own size (a few bytes to about 1.5 MB) and its own
// bytes throughout, so a file cut short, empty, or mixed from two
// generations never passes for a whole one.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/posix_file_store.h"

namespace {

const char* const kName = "quests.dat";

std::string generation(unsigned long n) {
    // Deterministic, and different for neighbouring generations.
    const std::size_t size = 16 + (n * 2654435761u) % 1500000u;
    std::string s = "gen " + std::to_string(n) + "\r\n";
    s.reserve(size);
    unsigned long x = n * 6364136223846793005ul + 1442695040888963407ul;
    while (s.size() < size) {
        x = x * 6364136223846793005ul + 1442695040888963407ul;
        s.push_back(static_cast<char>('A' + (x >> 59)));
        if (s.size() % 64 == 62) s += "\r\n";
    }
    return s;
}

unsigned long generationIn(const std::string& bytes) {
    unsigned long n = 0;
    return std::sscanf(bytes.c_str(), "gen %lu", &n) == 1 ? n : 0;
}

// What a plain "open for output, write, close" does.
gt::FileStatus writeInPlace(const std::string& folder, const std::string& bytes) {
    const int fd = ::open((folder + "/" + kName).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return gt::posix::PosixFileStore::fromErrno(errno);
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return ok ? gt::FileStatus{} : gt::FileStatus{gt::FileFault::Other, "short write"};
}

int save(const char* folder, bool inPlace) {
    gt::posix::PosixFileStore store;
    if (inPlace) std::filesystem::create_directories(folder);
    std::string old;
    const unsigned long start = store.readAll(folder, kName, old).ok() ? generationIn(old) : 0;
    std::printf("start %lu\n", start);
    std::fflush(stdout);
    for (unsigned long n = start + 1;; ++n) {
        const gt::FileStatus st = inPlace ? writeInPlace(folder, generation(n))
                                          : store.replace(folder, kName, generation(n));
        if (!st.ok()) {
            std::fprintf(stderr, "save_driver: save %lu failed: %s\n", n, st.detail.c_str());
            return 2;
        }
        std::printf("saved %lu\n", n);
        std::fflush(stdout);
    }
}

int check(const char* folder, unsigned long last) {
    gt::posix::PosixFileStore store;
    std::string bytes;
    const gt::FileStatus st = store.readAll(folder, kName, bytes);
    if (!st.ok()) {
        // Before the first save ever finished the file may not exist yet.
        if (last == 0 && st.fault == gt::FileFault::NotFound) {
            std::printf("0\n");
            return 0;
        }
        std::printf("quests.dat cannot be read (%s) after generation %lu\n", st.detail.c_str(), last);
        return 1;
    }
    const unsigned long n = generationIn(bytes);
    if (n == 0 || (n != last && n != last + 1)) {
        std::printf("quests.dat holds %zu bytes that are neither generation %lu nor %lu\n",
                    bytes.size(), last, last + 1);
        return 1;
    }
    if (bytes != generation(n)) {
        std::printf("quests.dat starts as generation %lu but holds %zu of its %zu bytes, or others\n",
                    n, bytes.size(), generation(n).size());
        return 1;
    }
    std::printf("%lu\n", n);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "save") == 0) return save(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "save-in-place") == 0) return save(argv[2], true);
    if (argc == 4 && std::strcmp(argv[1], "check") == 0)
        return check(argv[2], std::strtoul(argv[3], nullptr, 10));
    std::fprintf(stderr, "usage: save_driver save|save-in-place <folder> | check <folder> <last>\n");
    return 2;
}

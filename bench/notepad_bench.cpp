// The notepad's "Abrir Personajes" and "Guardar" on a large quests.dat, with
// the real Linux file store (the save flushes to the disk), through the
// window's own handlers.
//
//   notepad_bench [megabytes, default 10] [rounds, default 15] [folder]
//
// Prints each round and the median, 90th percentile and worst time of each.
// The folder (default: a new one under $TMPDIR) decides the disk measured.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "forms/notepad/frmQuests.h"
#include "platform/fake/fakes.h"
#include "platform/posix/posix_file_store.h"
#include "runtime/app.h"
#include "runtime/clock.h"
#include "forms/menu/frmMain.h"

using namespace gt;

namespace {

double ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void summary(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto at = [&](double p) { return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))]; };
    std::printf("# %-6s ms: p50 %.1f  p90 %.1f  max %.1f  (n=%zu)\n", what, at(0.5), at(0.9), v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
    const double mb = argc > 1 ? std::atof(argv[1]) : 10;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
    std::string folder;
    if (argc > 3) {
        folder = argv[3];
    } else {
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp ? tmp : "/tmp") + "/gt-notepad-bench-" + std::to_string(::getpid());
    }
    std::filesystem::create_directories(folder);

    // Participants' lines as the notepad holds them: Windows-1252 names
    // with accents, CR LF line ends.
    const std::size_t size = static_cast<std::size_t>(mb * 1024 * 1024);
    std::string bytes;
    bytes.reserve(size + 64);
    for (unsigned n = 0; bytes.size() < size; ++n)
        bytes += "Participante " + std::to_string(n) + " - Pe\xf1" "aranda, nivel " + std::to_string(n % 99) +
                 ", cl\xe9rigo\r\n";
    posix::PosixFileStore store;
    if (!store.replace(folder, frmQuests::kFileName, bytes).ok()) {
        std::fprintf(stderr, "notepad_bench: cannot write %s\n", folder.c_str());
        return 1;
    }

    fake::Fakes fakes;
    Services services = fakes.services();
    services.files = &store;
    fakes.appFolder.folder = folder;
    VirtualClock clock;
    App app(clock, services);
    frmQuests& q = app.show<frmQuests>();
    const int abrir = q.design().slotOf("cmdAbrir");
    const int guardar = q.design().slotOf("cmdGuardar", 0);

    std::printf("# quests.dat of %zu bytes (%zu lines) in %s\n", bytes.size(),
                static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')), folder.c_str());
    std::vector<double> opens, saves;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        app.click(q, abrir);
        auto t1 = std::chrono::steady_clock::now();
        // Saved back unchanged: the same bytes.
        auto t2 = std::chrono::steady_clock::now();
        app.click(q, guardar);
        auto t3 = std::chrono::steady_clock::now();
        opens.push_back(ms(t1 - t0));
        saves.push_back(ms(t3 - t2));
        std::printf("%d open %.1f save %.1f\n", i, opens.back(), saves.back());
        if (!fakes.messageBox.shown.empty()) {
            std::fprintf(stderr, "notepad_bench: the notepad reported: %s\n", fakes.messageBox.shown[0].prompt.c_str());
            return 1;
        }
    }
    std::string after;
    if (!store.readAll(folder, frmQuests::kFileName, after).ok() || after != bytes) {
        std::fprintf(stderr, "notepad_bench: quests.dat changed across open and save\n");
        return 1;
    }
    summary("open", opens);
    summary("save", saves);
    if (argc <= 3) std::filesystem::remove_all(folder);
    return 0;
}

// The sink of the Wine benchmarks: a plain window that holds the keyboard
// focus and logs every key-down ("K <virtual key> <us>") and character
// ("C <UTF-16 code> <us>") it receives, timed on QueryPerformanceCounter in
// microseconds, to the file named on its command line. Built by
// bench/wine_bench.sh with mingw-w64.
#include <windows.h>

#include <cstdio>

static std::FILE* g_log = nullptr;
static LARGE_INTEGER g_freq;

static long long nowUs() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart * 1000000LL / g_freq.QuadPart;
}

static LRESULT CALLBACK SinkProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        std::fprintf(g_log, "K %u %lld\n", static_cast<unsigned>(wp), nowUs());
        std::fflush(g_log);
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        std::fprintf(g_log, "C %u %lld\n", static_cast<unsigned>(wp), nowUs());
        std::fflush(g_log);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int) {
    QueryPerformanceFrequency(&g_freq);
    g_log = std::fopen(cmdLine && *cmdLine ? cmdLine : "sink.log", "w");
    if (!g_log) return 1;
    WNDCLASSW wc{};
    wc.lpfnWndProc = SinkProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"GtBenchSink";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowW(L"GtBenchSink", L"GT Bench Sink", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300,
                              500, 300, nullptr, nullptr, instance, nullptr);
    SetForegroundWindow(hwnd);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    std::fclose(g_log);
    return 0;
}

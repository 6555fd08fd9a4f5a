// The sink of the end-to-end tests and the Wine benchmarks: a plain window
// that holds the keyboard focus and logs every key-down and character
// message it receives, one line each ("K <virtual key>" or "C <UTF-16
// code>"), to the file named on its command line. Built with GT_SINK_TIMED
// (the benchmarks), each line also carries the time it was received, in
// microseconds on QueryPerformanceCounter.
#include <windows.h>

#include <cstdio>

static std::FILE* g_log = nullptr;

#ifdef GT_SINK_TIMED
static LARGE_INTEGER g_freq;

static void logLine(char kind, WPARAM wp) {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    std::fprintf(g_log, "%c %u %lld\n", kind, static_cast<unsigned>(wp), t.QuadPart * 1000000LL / g_freq.QuadPart);
    std::fflush(g_log);
}
#else
static void logLine(char kind, WPARAM wp) {
    std::fprintf(g_log, "%c %u\n", kind, static_cast<unsigned>(wp));
    std::fflush(g_log);
}
#endif

static LRESULT CALLBACK SinkProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        logLine('K', wp);
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        logLine('C', wp);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int) {
#ifdef GT_SINK_TIMED
    QueryPerformanceFrequency(&g_freq);
#endif
    g_log = std::fopen(cmdLine && *cmdLine ? cmdLine : "sink.log", "w");
    if (!g_log) return 1;
    WNDCLASSW wc{};
    wc.lpfnWndProc = SinkProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"GtSink";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowW(L"GtSink", L"GT Sink", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, 500,
                              300, nullptr, nullptr, instance, nullptr);
    SetForegroundWindow(hwnd);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    std::fclose(g_log);
    return 0;
}

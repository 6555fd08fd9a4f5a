// The Windows program: the real platform services, the Win32 renderer and the
// message loop around the platform-free core.
#include "platform/win32/cursor_win32.h"
#include "platform/win32/integrity_win32.h"
#include "platform/win32/key_injector_win32.h"
#include "platform/win32/key_state_win32.h"
#include "platform/win32/message_box_win32.h"
#include "platform/win32/notify_icon_win32.h"
#include "platform/win32/screen_win32.h"
#include "platform/win32/top_most_win32.h"
#include "platform/win32/app_folder_win32.h"
#include "platform/win32/file_store_win32.h"
#include "platform/win32/host_info_win32.h"
#include "ui/win32/message_loop.h"

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/app.h"
#include "runtime/clock.h"
#include "windows/menu/frmCargar.h"
#include "windows/menu/frmMain.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/raw_input.h"
#include "ui/win32/renderer.h"

namespace {

#ifdef GT_E2E_HOOKS
// Test hook for the end-to-end tests: the program's time runs this many
// times slower, so that the splash stays long enough to be photographed.
class SlowClock final : public gt::Clock {
public:
    explicit SlowClock(int factor) : factor_(factor) {}
    gt::TimePoint now() const override { return base_.now() / factor_; }

private:
    gt::SteadyClock base_;
    int factor_;
};

int envInt(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : 0;
}

// Test hook: the system is said to have taken none of the keys typed, as
// Windows does when the focused window runs with higher rights.
class RefusingInjector final : public gt::KeyInjector {
public:
    explicit RefusingInjector(gt::KeyInjector& injector) : injector_(injector) {}
    void SendKeys(std::string_view text, bool wait) override { injector_.SendKeys(text, wait); }
    gt::keys::KeyDelivery takeDelivery() override {
        gt::keys::KeyDelivery d = injector_.takeDelivery();
        d.injected = 0;
        return d;
    }

private:
    gt::KeyInjector& injector_;
};
#endif

// A console's Ctrl+C, its closing, a log-off or a shutdown, told to a
// program that has a console: the way out runs on the user-interface thread,
// and the process may end as soon as this returns, so it waits for that.
HWND endTarget = nullptr;
HANDLE endDone = nullptr;

BOOL WINAPI onConsoleEnd(DWORD) {
    if (!endTarget || !endDone) return FALSE;
    PostMessageW(endTarget, gt::win32::Win32Renderer::endMessage(), 0, 0);
    WaitForSingleObject(endDone, 5000);
    return TRUE;
}

// One running copy per user session. A later start asks the first copy to
// show its main window, lets it come to the foreground, and ends. The mutex
// goes with the last handle to it, so a copy that was killed does not block
// the next start.
HANDLE takeSingleInstance(bool& first) {
    wchar_t user[257] = L"";
    DWORD n = 257;
    if (!GetUserNameW(user, &n)) user[0] = L'\0';
    std::wstring name = L"Local\\GmTolvane.";
    name += user;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    first = !(mutex && GetLastError() == ERROR_ALREADY_EXISTS);
    return mutex;
}

bool askFirstToShow() {
    // The first copy may still be starting: its pump window comes a moment
    // after the mutex.
    for (int i = 0; i < 100; ++i) {
        if (HWND pump = FindWindowW(gt::win32::Win32Renderer::pumpClassName(), nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(pump, &pid);
            AllowSetForegroundWindow(pid);
            return PostMessageW(pump, gt::win32::Win32Renderer::showMainMessage(), 0, 0) != FALSE;
        }
        Sleep(50);
    }
    return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    bool first = true;
    HANDLE single = takeSingleInstance(first);
    if (!first) {
        const bool asked = askFirstToShow();
        CloseHandle(single);
        return asked ? 0 : 1;
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // for the picture decoder
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);

    gt::win32::KeyStateWin32 keys;
    gt::win32::KeyInjectorWin32 sender;
    gt::win32::IntegrityCheckedInjector injector(sender);
    gt::win32::CursorWin32 cursor;
    gt::win32::TopMostWin32 topMost;
    gt::win32::NotifyIconWin32 notifyIcon;
    gt::win32::ScreenWin32 screen;
    gt::win32::MessageBoxWin32 messageBox;
    gt::win32::RawInput rawInput(instance);

    gt::Services services;
    services.keys = &keys;
    services.injector = &injector;
#ifdef GT_E2E_HOOKS
    RefusingInjector refusing(injector);
    if (envInt("GMTOLVANE_REFUSE_KEYS")) services.injector = &refusing;
#endif
    services.cursor = &cursor;
    services.topMost = &topMost;
    services.notifyIcon = &notifyIcon;
    services.screen = &screen;
    services.messageBox = &messageBox;
    services.input = &rawInput;
    gt::win32::AppFolderWin32 appFolder;
    gt::win32::FileStoreWin32 files;
    gt::win32::HostInfoWin32 hostInfo;
    services.appFolder = &appFolder;
    services.files = &files;
    services.hostInfo = &hostInfo;

    std::unique_ptr<gt::Clock> clock;
#ifdef GT_E2E_HOOKS
    if (const int slow = envInt("GMTOLVANE_SLOWDOWN"); slow > 1) clock = std::make_unique<SlowClock>(slow);
#endif
    if (!clock) clock = std::make_unique<gt::SteadyClock>();

    gt::App app(*clock, services);
    gt::win32::Win32Renderer renderer(app, instance);
    renderer.ownsNotifyIcon = [&](HWND h) { return notifyIcon.owns(h); };
    renderer.taskbarCreated = [&] { notifyIcon.readdAll(); };
    renderer.anotherStart = [&] { gt::frmMain::showForAnotherStart(app); };
#ifdef GT_E2E_HOOKS
    // Test hook for the end-to-end tests: a line per window event.
    if (const char* path = std::getenv("GMTOLVANE_TRACE")) renderer.trace = std::fopen(path, "a");
#endif
    app.setObserver(&renderer);
    app.setEditConventions(gt::EditConventions::windows());  // CR LF as two positions, Tab to the next control
    // What Raw Input tells of each key goes into the key state first: under
    // Wine the platform's own state of a key can lag behind by 50 ms.
    rawInput.key = [&](int vk, bool down) { keys.rawKey(vk, down, GetTickCount64()); };
    rawInput.keysStopped = [&] { keys.rawStopped(); };
    // A key or pointer event runs the timers that wait for it at once, in
    // a modal loop too.
    rawInput.arrived = [&](gt::InputKind kinds) {
        app.inputArrived(kinds);
        renderer.timers().runNow();
    };
#ifdef GT_E2E_HOOKS
    if (renderer.trace)
        std::fprintf(renderer.trace, "input %s\n",
                     rawInput.reported() == gt::InputKind::Nothing ? "polled every millisecond" : "raw input");
#endif

    // The way out, whichever way the program ends: no dead icon left in the
    // task bar, the one-copy mutex let go.
    bool finished = false;
    auto finish = [&](const char* how) {
        if (finished) return;
        finished = true;
        notifyIcon.removeAll();
        if (renderer.trace) {
            if (how) std::fprintf(renderer.trace, "%s\n", how);
            std::fclose(renderer.trace);
            renderer.trace = nullptr;
        }
        if (single) CloseHandle(single);
        single = nullptr;
    };
    endDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    renderer.sessionEnding = [&] {
        finish("ended with the session");
        if (endDone) SetEvent(endDone);
        PostQuitMessage(0);
    };
    endTarget = renderer.pumpWindow();
    SetConsoleCtrlHandler(onConsoleEnd, TRUE);

    app.start<gt::frmCargar>();
    gt::win32::runMessageLoop(app, renderer);

    finish(nullptr);
    return 0;
}

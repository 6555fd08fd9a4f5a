// The Windows program: the real platform services, the Win32 renderer and the
// message loop around the platform-free core.
#include "platform/win32/win32_cursor.h"
#include "platform/win32/win32_integrity.h"
#include "platform/win32/win32_key_injector.h"
#include "platform/win32/win32_key_state.h"
#include "platform/win32/win32_message_box.h"
#include "platform/win32/win32_notify_icon.h"
#include "platform/win32/win32_screen.h"
#include "platform/win32/win32_top_most.h"
#include "platform/win32/win32_app_folder.h"
#include "platform/win32/win32_file_store.h"
#include "platform/win32/win32_host_info.h"
#include "ui/win32/message_loop.h"

#include <commctrl.h>
#include <objbase.h>

#include <memory>
#include <string>

#include "runtime/app.h"
#include "runtime/clock.h"
#include "forms/menu/frmCargar.h"
#include "forms/menu/frmMain.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/e2e_hooks.h"
#include "ui/win32/raw_input.h"
#include "ui/win32/renderer.h"

namespace {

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

// The platform's services, in the order they are made, and the core's view
// of them.
struct Platform {
    explicit Platform(HINSTANCE instance) : rawInput(instance) {}

    gt::win32::Win32KeyState keys;
    gt::win32::Win32KeyInjector sender;
    gt::win32::IntegrityCheckedInjector injector{sender};
    gt::win32::Win32Cursor cursor;
    gt::win32::Win32TopMost topMost;
    gt::win32::Win32NotifyIcon notifyIcon;
    gt::win32::Win32Screen screen;
    gt::win32::Win32MessageBox messageBox;
    gt::win32::RawInput rawInput;
    gt::win32::Win32AppFolder appFolder;
    gt::win32::Win32FileStore files;
    gt::win32::Win32HostInfo hostInfo;

    gt::Services services() {
        gt::Services s;
        s.keys = &keys;
        s.injector = &gt::win32::e2e::injector(injector);
        s.cursor = &cursor;
        s.topMost = &topMost;
        s.notifyIcon = &notifyIcon;
        s.screen = &screen;
        s.messageBox = &messageBox;
        s.input = &rawInput;
        s.appFolder = &appFolder;
        s.files = &files;
        s.hostInfo = &hostInfo;
        return s;
    }
};

// The renderer and the platform's events wired to the core.
void connect(gt::App& app, gt::win32::Win32Renderer& renderer, Platform& platform) {
    renderer.ownsNotifyIcon = [&](HWND h) { return platform.notifyIcon.owns(h); };
    renderer.taskbarCreated = [&] {
        if (platform.notifyIcon.readdAll()) gt::notificationAreaChanged(app);
    };
    renderer.anotherStart = [&] { gt::frmMain::showForAnotherStart(app); };
    gt::win32::e2e::openTrace();
    app.setObserver(&renderer);
    app.setEditConventions(gt::EditConventions::windows());  // CR LF as two positions, Tab to the next control
    // What Raw Input tells of each key goes into the key state first: under
    // Wine the platform's own state of a key can lag behind by 50 ms.
    platform.rawInput.key = [&](int vk, bool down) { platform.keys.rawKey(vk, down, GetTickCount64()); };
    platform.rawInput.keysStopped = [&] { platform.keys.rawStopped(); };
    // A key or pointer event runs the timers that wait for it at once, in
    // a modal loop too.
    platform.rawInput.arrived = [&](gt::InputKind kinds) {
        app.inputArrived(kinds);
        renderer.timers().runNow();
    };
    gt::win32::e2e::inputHeard(platform.rawInput.reported() != gt::InputKind::Nothing);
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

    Platform platform(instance);
    std::unique_ptr<gt::Clock> clock = gt::win32::e2e::slowClock();
    if (!clock) clock = std::make_unique<gt::SteadyClock>();
    gt::App app(*clock, platform.services());
    gt::win32::Win32Renderer renderer(app, instance);
    connect(app, renderer, platform);

    // The way out, whichever way the program ends: no dead icon left in the
    // task bar, the one-copy mutex let go.
    bool finished = false;
    auto finish = [&](bool sessionEnded) {
        if (finished) return;
        finished = true;
        platform.notifyIcon.removeAll();
        gt::win32::e2e::closeTrace(sessionEnded);
        if (single) CloseHandle(single);
        single = nullptr;
    };
    endDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    renderer.sessionEnding = [&] {
        finish(true);
        if (endDone) SetEvent(endDone);
        PostQuitMessage(0);
    };
    endTarget = renderer.pumpWindow();
    SetConsoleCtrlHandler(onConsoleEnd, TRUE);

    app.start<gt::frmCargar>();
    if constexpr (gt::win32::e2e::kEnabled) gt::win32::runMessageLoop(app, renderer, &gt::win32::e2e::loopBlocked);
    else gt::win32::runMessageLoop(app, renderer);

    finish(false);
    return 0;
}

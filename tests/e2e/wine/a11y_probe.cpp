// What a screen reader gets from the program's text box under Windows
// (MSAA), read from another program as a screen reader reads it.
//
//   a11y_probe read <caption>          the first text box of the window:
//                                      role=<n> <role text>, name=, value= (CR and
//                                      LF as \r and \n), state=<hex>, focus=self|other,
//                                      location=client|<x,y,w,h>, caret=<x>,<y>,<h>
//                                      (the system caret, client coordinates) or none
//   a11y_probe select <caption> <a> <b>  EM_SETSEL on it
//   a11y_probe setvalue <caption> <text> put_accValue ("\r\n" escapes), then
//                                      events=<what was told of the box within 2 s>:
//                                      "value" (EVENT_OBJECT_VALUECHANGE), "selection"
//                                      (EVENT_OBJECT_TEXTSELECTIONCHANGED), comma-separated
//   a11y_probe controls <caption>      every control of the window, in order, one line
//                                      each: <class>|<role text>|<name>|<value>|<description>
//                                      (value "(none)" when it has none), as MSAA gives them
//   a11y_probe click <caption> <button>  clicks the button (BM_CLICK), then
//                                      told=<buttons whose description change was told
//                                      within 2 s (EVENT_OBJECT_DESCRIPTIONCHANGE), by caption>
//                                      description=<the button's own, through MSAA>
//   a11y_probe tab <caption> <n>       presses Tab n times in the window; after each,
//                                      focus=<the name of the object whose focus was told
//                                      (EVENT_OBJECT_FOCUS) within 2 s, through MSAA>, or
//                                      focus=(none)
// Exit status 0 on success, 1 when the window, the box or the object is missing.
#include <windows.h>
#include <oleacc.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "probe_text.h"

namespace {

using probe::fail;
using probe::unescape;
using probe::utf8;

// Our own: the static import library's IID_IAccessible is not always right.
constexpr GUID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::wstring escaped(const std::wstring& s) {
    std::wstring o;
    for (wchar_t c : s) o += c == L'\r' ? L"\\r" : c == L'\n' ? L"\\n" : std::wstring(1, c);
    return o;
}

std::wstring take(BSTR b) {
    std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
    SysFreeString(b);
    return s;
}

HWND topWindow(const std::wstring& caption) {
    for (HWND h = FindWindowW(nullptr, caption.c_str()); h; h = FindWindowExW(nullptr, h, nullptr, caption.c_str()))
        if (IsWindowVisible(h)) return h;
    return nullptr;
}

HWND textBox(HWND top) { return FindWindowExW(top, nullptr, L"GmTolvaneText", nullptr); }

// What the program tells of its box through NotifyWinEvent.
HWND watched = nullptr;
bool heardValue = false, heardSelection = false;

void CALLBACK told(HWINEVENTHOOK, DWORD event, HWND h, LONG object, LONG child, DWORD, DWORD) {
    if (h != watched || object != OBJID_CLIENT || child != CHILDID_SELF) return;
    if (event == EVENT_OBJECT_VALUECHANGE) heardValue = true;
    if (event == EVENT_OBJECT_TEXTSELECTIONCHANGED) heardSelection = true;
}

BOOL CALLBACK collect(HWND h, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
}

std::wstring toldOf;  // captions of the buttons whose description change was told

void CALLBACK describedAnew(HWINEVENTHOOK, DWORD event, HWND h, LONG object, LONG child, DWORD, DWORD) {
    if (event != EVENT_OBJECT_DESCRIPTIONCHANGE || object != OBJID_CLIENT || child != CHILDID_SELF) return;
    wchar_t caption[128] = {};
    GetWindowTextW(h, caption, 127);
    if (!toldOf.empty()) toldOf += L",";
    toldOf += caption;
}

int clickAndListen(HWND top, const std::wstring& caption) {
    HWND button = FindWindowExW(top, nullptr, L"Button", caption.c_str());
    if (!button) return fail("no such button");
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    DWORD pid = 0;
    GetWindowThreadProcessId(button, &pid);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                                         describedAnew, pid, 0, WINEVENT_OUTOFCONTEXT);
    PostMessageW(button, BM_CLICK, 0, 0);
    const ULONGLONG until = GetTickCount64() + 2000;
    while (toldOf.empty() && GetTickCount64() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    // The rest of the same change.
    const ULONGLONG settle = GetTickCount64() + 200;
    while (GetTickCount64() < settle) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    if (hook) UnhookWinEvent(hook);
    std::printf("told=%s\n", utf8(toldOf).c_str());
    IAccessible* acc = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(button, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                                             reinterpret_cast<void**>(&acc))) && acc) {
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR d = nullptr;
        acc->get_accDescription(self, &d);
        std::printf("description=%s\n", utf8(take(d)).c_str());
        acc->Release();
    }
    CoUninitialize();
    return 0;
}

// What a screen reader reads as the focus moves: the object of each focus
// event, by name.
std::wstring focusedName;
bool heardFocus = false;

void CALLBACK focusTold(HWINEVENTHOOK, DWORD event, HWND h, LONG object, LONG child, DWORD, DWORD) {
    if (event != EVENT_OBJECT_FOCUS) return;
    IAccessible* acc = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (FAILED(AccessibleObjectFromEvent(h, static_cast<DWORD>(object), static_cast<DWORD>(child), &acc, &id)) || !acc)
        return;
    BSTR name = nullptr;
    acc->get_accName(id, &name);
    focusedName = take(name);
    heardFocus = true;
    acc->Release();
}

void pump(ULONGLONG ms, const bool& done) {
    const ULONGLONG until = GetTickCount64() + ms;
    while (!done && GetTickCount64() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
}

int tabThrough(HWND top, int presses) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(top, &pid);
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, focusTold, pid, 0, WINEVENT_OUTOFCONTEXT);
    for (int i = 0; i < presses; ++i) {
        heardFocus = false;
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        HWND at = GetGUIThreadInfo(thread, &gui) && gui.hwndFocus ? gui.hwndFocus : top;
        PostMessageW(at, WM_KEYDOWN, VK_TAB, 1);
        PostMessageW(at, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC0000001u));  // the release's flags
        pump(2000, heardFocus);
        std::printf("focus=%s\n", heardFocus ? utf8(focusedName).c_str() : "(none)");
    }
    if (hook) UnhookWinEvent(hook);
    CoUninitialize();
    return 0;
}

int controls(HWND top) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::vector<HWND> all;
    EnumChildWindows(top, collect, reinterpret_cast<LPARAM>(&all));
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    for (HWND h : all) {
        wchar_t cls[64] = {};
        GetClassNameW(h, cls, 63);
        IAccessible* acc = nullptr;
        if (FAILED(AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                                              reinterpret_cast<void**>(&acc))) || !acc) {
            std::printf("%s|(no object)\n", utf8(cls).c_str());
            continue;
        }
        VARIANT role;
        role.vt = VT_EMPTY;
        wchar_t roleText[128] = {};
        if (SUCCEEDED(acc->get_accRole(self, &role)) && role.vt == VT_I4)
            GetRoleTextW(static_cast<DWORD>(role.lVal), roleText, 127);
        BSTR name = nullptr, value = nullptr, description = nullptr;
        acc->get_accName(self, &name);
        const HRESULT hv = acc->get_accValue(self, &value);
        acc->get_accDescription(self, &description);
        const std::string v = SUCCEEDED(hv) && value ? utf8(escaped(take(value))) : (take(value), "(none)");
        std::printf("%s|%s|%s|%s|%s\n", utf8(cls).c_str(), utf8(roleText).c_str(), utf8(take(name)).c_str(), v.c_str(),
                    utf8(take(description)).c_str());
        acc->Release();
    }
    CoUninitialize();
    return 0;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3) return fail("usage: a11y_probe read|select|setvalue <caption> ...");
    const std::wstring cmd = argv[1];
    HWND top = topWindow(argv[2]);
    if (!top) return fail("no such window");
    if (cmd == L"controls") return controls(top);
    if (cmd == L"click" && argc > 3) return clickAndListen(top, argv[3]);
    if (cmd == L"tab" && argc > 3) return tabThrough(top, _wtoi(argv[3]));
    HWND box = textBox(top);
    if (!box) return fail("no text box");

    if (cmd == L"select" && argc > 4) {
        SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(_wtoi(argv[3])), static_cast<LPARAM>(_wtoi(argv[4])));
        return 0;
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(box, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                                          reinterpret_cast<void**>(&acc))) || !acc)
        return fail("no accessible object");
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    int rc = 0;

    if (cmd == L"setvalue" && argc > 3) {
        DWORD pid = 0;
        GetWindowThreadProcessId(box, &pid);
        watched = box;
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_TEXTSELECTIONCHANGED, nullptr, told,
                                             pid, 0, WINEVENT_OUTOFCONTEXT);
        BSTR v = SysAllocString(unescape(argv[3]).c_str());
        if (FAILED(acc->put_accValue(self, v))) rc = fail("put_accValue failed");
        SysFreeString(v);
        const ULONGLONG until = GetTickCount64() + 2000;
        while (!(heardValue && heardSelection) && GetTickCount64() < until) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        }
        if (hook) UnhookWinEvent(hook);
        std::printf("events=%s%s%s\n", heardValue ? "value" : "", heardValue && heardSelection ? "," : "",
                    heardSelection ? "selection" : "");
    } else if (cmd == L"read") {
        VARIANT role;
        role.vt = VT_EMPTY;
        if (SUCCEEDED(acc->get_accRole(self, &role)) && role.vt == VT_I4) {
            wchar_t text[128] = {};
            GetRoleTextW(static_cast<DWORD>(role.lVal), text, 127);
            std::printf("role=%ld %s\n", role.lVal, utf8(text).c_str());
        } else {
            std::printf("role=none\n");
        }
        BSTR b = nullptr;
        acc->get_accName(self, &b);
        std::printf("name=%s\n", utf8(take(b)).c_str());
        b = nullptr;
        const HRESULT hv = acc->get_accValue(self, &b);
        std::printf("value=%s\n", SUCCEEDED(hv) ? utf8(escaped(take(b))).c_str() : "(none)");
        VARIANT st;
        st.vt = VT_EMPTY;
        acc->get_accState(self, &st);
        std::printf("state=0x%lx\n", st.vt == VT_I4 ? st.lVal : 0L);
        VARIANT f;
        f.vt = VT_EMPTY;
        acc->get_accFocus(&f);
        std::printf("focus=%s\n", f.vt == VT_I4 && f.lVal == CHILDID_SELF ? "self" : "other");
        long x = 0, y = 0, w = 0, h = 0;
        acc->accLocation(&x, &y, &w, &h, self);
        RECT rc2{};
        GetClientRect(box, &rc2);
        POINT at{0, 0};
        ClientToScreen(box, &at);
        if (x == at.x && y == at.y && w == rc2.right && h == rc2.bottom) std::printf("location=client\n");
        else std::printf("location=%ld,%ld,%ld,%ld\n", x, y, w, h);
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        if (GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &gui) && gui.hwndCaret == box)
            std::printf("caret=%ld,%ld,%ld\n", gui.rcCaret.left, gui.rcCaret.top, gui.rcCaret.bottom - gui.rcCaret.top);
        else
            std::printf("caret=none\n");
    } else {
        rc = fail("unknown command");
    }
    acc->Release();
    CoUninitialize();
    return rc;
}

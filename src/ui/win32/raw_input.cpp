#include "ui/win32/raw_input.h"

namespace gt::win32 {

namespace {

constexpr wchar_t kClass[] = L"GmTolvaneRawInput";
constexpr USHORT kGenericDesktop = 0x01, kMouse = 0x02, kKeyboard = 0x06;
// A key's state may reach GetAsyncKeyState a little after its raw event:
// Wine answers a key that was up from a cache for up to 50 ms. The key state
// takes the press from the raw event itself (`key`); for a key it cannot
// match (a left or right Shift asked by its own code, which Raw Input names
// only as Shift), a key event is still followed by a few more polls on a
// coarse timer, over about 100 ms; no input, no timer.
constexpr UINT_PTR kFollowUpTimer = 1;
constexpr int kFollowUps = 8;

}  // namespace

RawInput::RawInput(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
    if (!window_) return;
    // Asked once for both, then given back until a window waits for them.
    if (registerDevices(InputKind::Keys | InputKind::Pointer)) reported_ = InputKind::Keys | InputKind::Pointer;
    registerDevices(InputKind::Nothing);
}

RawInput::~RawInput() {
    if (!window_) return;
    registerDevices(InputKind::Nothing);
    DestroyWindow(window_);
}

void RawInput::watch(InputKind kinds) {
    kinds = static_cast<InputKind>(static_cast<unsigned>(kinds) & static_cast<unsigned>(reported_));
    if (kinds != registered_) registerDevices(kinds);
}

// Registers the device classes in `kinds` and removes the others.
bool RawInput::registerDevices(InputKind kinds) {
    RAWINPUTDEVICE dev[2]{};
    UINT n = 0;
    const struct {
        InputKind kind;
        USHORT usage;
    } classes[] = {{InputKind::Keys, kKeyboard}, {InputKind::Pointer, kMouse}};
    for (const auto& c : classes) {
        const bool want = overlaps(kinds, c.kind);
        if (want == overlaps(registered_, c.kind)) continue;
        dev[n].usUsagePage = kGenericDesktop;
        dev[n].usUsage = c.usage;
        dev[n].dwFlags = want ? RIDEV_INPUTSINK : RIDEV_REMOVE;
        dev[n].hwndTarget = want ? window_ : nullptr;
        ++n;
    }
    if (n == 0) return true;
    if (!RegisterRawInputDevices(dev, n, sizeof dev[0])) return false;
    if (overlaps(registered_, InputKind::Keys) && !overlaps(kinds, InputKind::Keys) && keysStopped) keysStopped();
    registered_ = kinds;
    return true;
}

LRESULT CALLBACK RawInput::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    } else if (msg == WM_INPUT) {
        auto* self = reinterpret_cast<RawInput*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Keyboard and mouse input fit in a RAWINPUT; nothing else is asked for.
        RAWINPUT input{};
        UINT size = sizeof input;
        if (self && self->arrived &&
            GetRawInputData(reinterpret_cast<HRAWINPUT>(lp), RID_INPUT, &input, &size, sizeof(RAWINPUTHEADER)) !=
                static_cast<UINT>(-1)) {
            const RAWINPUTHEADER& head = input.header;
            if (head.dwType == RIM_TYPEKEYBOARD) {
                // 0xFF: a part of a longer scan code, no key of its own.
                const int vk = input.data.keyboard.VKey;
                if (self->key && vk > 0 && vk < 0xFF) self->key(vk, !(input.data.keyboard.Flags & RI_KEY_BREAK));
                if (self->followUps_ == 0) SetTimer(hwnd, kFollowUpTimer, USER_TIMER_MINIMUM, nullptr);
                self->followUps_ = kFollowUps;
                self->arrived(InputKind::Keys);
            } else if (head.dwType == RIM_TYPEMOUSE) {
                self->arrived(InputKind::Pointer);
            }
        }
        // The system frees the input's data here.
        return DefWindowProcW(hwnd, msg, wp, lp);
    } else if (msg == WM_TIMER && wp == kFollowUpTimer) {
        auto* self = reinterpret_cast<RawInput*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self || --self->followUps_ <= 0) {
            if (self) self->followUps_ = 0;
            KillTimer(hwnd, kFollowUpTimer);
        }
        if (self && self->arrived) self->arrived(InputKind::Keys);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace gt::win32

// The Windows front end's renderer: builds native windows and controls from
// each window's design, mirrors what the core changes, and reports what the
// user does. It holds no behaviour of any window.
#pragma once

#include "runtime/app.h"
#include "forms/menu/tray_icon.h"
#include "base/twips.h"
#include "ui/win32/timer_pump.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gt::win32 {

class TextView;

class Win32Renderer final : public FormObserver {
public:
    Win32Renderer(App& app, HINSTANCE instance);
    ~Win32Renderer() override;

    // Whether `hwnd` has a notification icon registered (set by the front
    // end's main); its events arrive as kNotifyIconCallback.
    std::function<bool(HWND)> ownsNotifyIcon;
    // Called when the task bar has been (re)created.
    std::function<void()> taskbarCreated;
    // Called when a later start of the program asks for the main window.
    std::function<void()> anotherStart;

    // How a later start finds the running program (the class of its pump
    // window) and what it posts there to ask for the main window.
    static const wchar_t* pumpClassName();
    static UINT showMainMessage();
    // The session ends (log-off, shutdown), or the console asks the program
    // to end (endMessage(), posted to the pump window): the program's way
    // out runs at once, as the process may not outlive the message.
    std::function<void()> sessionEnding;
    static UINT endMessage();

    // Keyboard handling before dispatch (Tab moves the focus in tab order,
    // Enter presses the focused push button).
    // True when the message has been handled.
    bool preTranslate(const MSG& msg);

    // A hidden top-level window that receives broadcasts and keeps the core's
    // timers running while a modal loop (a message box, moving a window)
    // has the thread.
    HWND pumpWindow() const { return pump_; }
    // The core's timers, run from the message loop and, inside modal loops,
    // from the pump window.
    TimerPump& timers() { return *timers_; }

    int dpi() const { return dpi_; }
    HICON appIcon() const { return iconBig_; }

    // FormObserver
    void formLoaded(Form&) override;
    void formShown(Form&) override;
    void formHidden(Form&) override;
    void formUnloaded(Form&) override;
    void controlChanged(Form&, int slot) override;
    void controlTextReplaced(Form&, int slot, const TextChange& c) override;
    void focusChanged(Form&, int slot) override;
    void focusReturned(Form&) override;
    void programEnded() override;

private:
    struct Win;
    static LRESULT CALLBACK formProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK pictureProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK pumpProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK controlProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    LRESULT onFormMessage(Win& w, HWND, UINT, WPARAM, LPARAM);
    LRESULT onControlColor(Win& w, UINT, WPARAM, LPARAM);
    void onCommand(Win& w, WPARAM, LPARAM);
    void onActivate(Win& w, HWND hwnd, bool active);
    LRESULT trackEdit(Win& w, int slot, HWND h, UINT msg, WPARAM wp, LPARAM lp);
    POINT placeOf(const FormDesign& d, DWORD style);
    void createControls(Win& w);
    void createControl(Win& w, int slot);
    void setFont(Win& w, int slot, HWND h);
    LOGFONTW designedFont(const ControlDesign& c) const;
    void fitText(Win& w, int slot, HWND h);
    void handOverFocus(Form& f, HWND going);
    void attachView(Win& w, int slot, TextView& view);
    void applyControl(Win& w, int slot);
    void paintLines(Win& w, HDC dc, const std::string& container);
    void moveFocus(Win& w, HWND from, bool backwards);
    bool pressFocusedButton(HWND focus);
    Win* winOf(Form& f);
    Win* winOfHandle(HWND anyWindowOfIt);
    int px(int twips) const { return MulDiv(twips, dpi_, 1440); }
    // The screen service's own factor: a position comes back whole when divided.
    float twips(int pixels) const { return pixelsToTwips(pixels, twipsPerPixelAt(dpi_)); }

    App& app_;
    HINSTANCE instance_;
    HWND pump_ = nullptr;
    UINT taskbarMsg_ = 0;
    int dpi_ = 96;
    HICON iconBig_ = nullptr, iconSmall_ = nullptr;
    HFONT font_ = nullptr;
    std::unique_ptr<TimerPump> timers_;
    std::map<Form*, std::unique_ptr<Win>> wins_;
};

}  // namespace gt::win32

// The hooks of the end-to-end tests: a trace of window events and timings,
// a slowed clock, an injector whose keys the system refuses. They exist only
// in the test build (GT_E2E_HOOKS, with e2e_hooks.cpp linked in); in the
// program each is an empty inline function, so nothing of them is left.
//
// Only sources compiled into each executable (never into a library shared
// by both) include this header: its functions differ between the builds.
#pragma once

#include "platform/api/key_injector.h"
#include "runtime/clock.h"
#include "runtime/form.h"
#include "runtime/text_buffer.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace gt::win32::e2e {

#ifdef GT_E2E_HOOKS
inline constexpr bool kEnabled = true;

// The trace file (GMTOLVANE_TRACE), opened for appending; closed once the
// program is on its way out, saying so when the session ended it.
void openTrace();
void closeTrace(bool sessionEnded);

// A slowed clock (GMTOLVANE_SLOWDOWN), or null for the real one.
std::unique_ptr<Clock> slowClock();
// `real`, or one that reports every key refused (GMTOLVANE_REFUSE_KEYS).
KeyInjector& injector(KeyInjector& real);
// How key and pointer input is heard (raw input, or polled).
void inputHeard(bool raw);

// A window loaded, shown, hidden or unloaded, with its client size.
void formEvent(const char* what, const Form& f, HWND hwnd);
// A caption measured against its control: "fit <form>.<control>[index]
// <width>/<room> <height>/<room> <size>pt of <designed>pt" (room 0: no limit).
void textFit(const Form& f, int slot, int width, int roomWidth, int height, int roomHeight, double size,
             double designed);
void programEnded();
void notifyIcon(const Form& f, unsigned code);
// A control took the keyboard focus: "focused <form>.<control>".
void focused(const Form& f, int slot);
// The message loop held up 1 ms or more by one message or one run of the
// timers (message 0): "block <message> <ms> ms", with GMTOLVANE_TRACE_BLOCKS=1.
void loopBlocked(unsigned message, double ms);

// A button's click, timed from before the core hears it to after it is done.
class Click {
public:
    Click(const std::string& form, const std::string& control);
    void done();

private:
    std::string what_;
    std::FILE* out_;
};

// A multi-line box showing a part the core replaced, timed from the last click.
void textReplaced(const Form& f, const Control& ctl);
void textReplaced(const Form& f, HWND box);

// An edit read back from a system edit box: timed from the message's arrival.
class Edit {
public:
    Edit();
    void sent(const Form& f, const TextChange& c) const;

private:
    LARGE_INTEGER t0_;
};
void wholeTextSent(const Form& f);

// An edit in a text view, traced once the view has painted it (watchView).
class ViewEdit {
public:
    ViewEdit(Form& f, int slot);
    void done(bool stillShown) const;

private:
    Form& form_;
    int slot_;
    std::uint64_t before_;
};
void watchView(HWND view);

#else
inline constexpr bool kEnabled = false;

inline void openTrace() {}
inline void closeTrace(bool) {}
inline std::unique_ptr<Clock> slowClock() { return nullptr; }
inline KeyInjector& injector(KeyInjector& real) { return real; }
inline void inputHeard(bool) {}
inline void formEvent(const char*, const Form&, HWND) {}
inline void textFit(const Form&, int, int, int, int, int, double, double) {}
inline void programEnded() {}
inline void notifyIcon(const Form&, unsigned) {}
inline void focused(const Form&, int) {}
inline void loopBlocked(unsigned, double) {}
class Click {
public:
    Click(const std::string&, const std::string&) {}
    void done() {}
};
inline void textReplaced(const Form&, const Control&) {}
inline void textReplaced(const Form&, HWND) {}
class Edit {
public:
    Edit() {}
    void sent(const Form&, const TextChange&) const {}
};
inline void wholeTextSent(const Form&) {}
class ViewEdit {
public:
    ViewEdit(Form&, int) {}
    void done(bool) const {}
};
inline void watchView(HWND) {}
#endif

}  // namespace gt::win32::e2e

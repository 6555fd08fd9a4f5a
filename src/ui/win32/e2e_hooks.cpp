// The test build's hooks (see e2e_hooks.h). The trace's lines are read by
// the end-to-end tests and the benches: their words and formats stay as
// they are.
#include "ui/win32/e2e_hooks.h"

#include <commctrl.h>

#include <cstdlib>

#include "runtime/text_editor.h"

namespace gt::win32::e2e {

namespace {

std::FILE* trace = nullptr;
bool traceBlocks = false;   // GMTOLVANE_TRACE_BLOCKS: the message loop's hold-ups too
LARGE_INTEGER lastClick{};  // when the last button click began
std::string pendingView;    // a text view's last edit, traced once it is painted

// Milliseconds since `from` (QueryPerformanceCounter).
double msSince(const LARGE_INTEGER& from) {
    LARGE_INTEGER now, freq;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&freq);
    return 1000.0 * static_cast<double>(now.QuadPart - from.QuadPart) / static_cast<double>(freq.QuadPart);
}

int envInt(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : 0;
}

// The program's time runs this many times slower, so that the splash stays
// long enough to be photographed.
class SlowClock final : public Clock {
public:
    explicit SlowClock(int factor) : factor_(factor) {}
    TimePoint now() const override { return base_.now() / factor_; }

private:
    SteadyClock base_;
    int factor_;
};

// The system is said to have taken none of the keys typed, as Windows does
// when the focused window runs with higher rights.
class RefusingInjector final : public KeyInjector {
public:
    explicit RefusingInjector(KeyInjector& injector) : injector_(injector) {}
    void SendKeys(std::string_view text, bool wait) override { injector_.SendKeys(text, wait); }
    keys::KeyDelivery takeDelivery() override {
        keys::KeyDelivery d = injector_.takeDelivery();
        d.injected = 0;
        return d;
    }

private:
    KeyInjector& injector_;
};

// A text view's messages, timed from their arrival to the end of their
// handling (by then the view has painted what they changed).
struct ViewWatch {
    int depth = 0;
    bool dead = false;
    LARGE_INTEGER arrived{};
};

LRESULT CALLBACK viewWatchProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    auto* watch = reinterpret_cast<ViewWatch*>(ref);
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(h, viewWatchProc, 1);
        watch->dead = true;
    }
    const bool outer = ++watch->depth == 1;
    if (outer) QueryPerformanceCounter(&watch->arrived);
    const LRESULT r = DefSubclassProc(h, msg, wp, lp);
    if (outer && !watch->dead && trace && !pendingView.empty()) {
        std::fprintf(trace, "%s %.2f ms\n", pendingView.c_str(), msSince(watch->arrived));
        std::fflush(trace);
        pendingView.clear();
    }
    if (--watch->depth == 0 && watch->dead) delete watch;
    return r;
}

}  // namespace

void openTrace() {
    if (const char* path = std::getenv("GMTOLVANE_TRACE")) trace = std::fopen(path, "a");
    traceBlocks = envInt("GMTOLVANE_TRACE_BLOCKS") != 0;
}

void closeTrace(bool sessionEnded) {
    if (!trace) return;
    if (sessionEnded) std::fprintf(trace, "ended with the session\n");
    std::fclose(trace);
    trace = nullptr;
}

std::unique_ptr<Clock> slowClock() {
    if (const int slow = envInt("GMTOLVANE_SLOWDOWN"); slow > 1) return std::make_unique<SlowClock>(slow);
    return nullptr;
}

KeyInjector& injector(KeyInjector& real) {
    if (!envInt("GMTOLVANE_REFUSE_KEYS")) return real;
    static RefusingInjector refusing(real);
    return refusing;
}

void inputHeard(bool raw) {
    if (trace) std::fprintf(trace, "input %s\n", raw ? "raw input" : "polled every millisecond");
}

void formEvent(const char* what, const Form& f, HWND hwnd) {
    if (!trace) return;
    RECT rc{};
    if (hwnd) GetClientRect(hwnd, &rc);
    std::fprintf(trace, "%s %s %ldx%ld\n", what, f.name().c_str(), rc.right, rc.bottom);
    std::fflush(trace);
}

void textFit(const Form& f, int slot, int width, int roomWidth, int height, int roomHeight, double size,
             double designed) {
    if (!trace) return;
    const ControlDesign& c = f.design().controls[static_cast<std::size_t>(slot)];
    std::fprintf(trace, "fit %s.%s[%d] %d/%d %d/%d %.1fpt of %.1fpt\n", f.name().c_str(), c.name.c_str(), c.index,
                 width, roomWidth, height, roomHeight, size, designed);
    std::fflush(trace);
}

void focused(const Form& f, int slot) {
    if (!trace) return;
    std::fprintf(trace, "focused %s.%s\n", f.name().c_str(),
                 f.design().controls[static_cast<std::size_t>(slot)].name.c_str());
    std::fflush(trace);
}

void programEnded() {
    if (!trace) return;
    std::fprintf(trace, "ended\n");
    std::fflush(trace);
}

void loopBlocked(unsigned message, double ms) {
    if (!trace || !traceBlocks || ms < 1.0) return;
    std::fprintf(trace, "block %u %.2f ms\n", message, ms);
    std::fflush(trace);
}

void notifyIcon(const Form& f, unsigned code) {
    if (!trace) return;
    std::fprintf(trace, "icon %s %u\n", f.name().c_str(), code);
    std::fflush(trace);
}

Click::Click(const std::string& form, const std::string& control) : what_(form + "." + control) {
    QueryPerformanceCounter(&lastClick);
    out_ = trace;
}

void Click::done() {
    if (!out_) return;
    std::fprintf(out_, "clicked %s %.1f ms\n", what_.c_str(), msSince(lastClick));
    std::fflush(out_);
}

void textReplaced(const Form& f, const Control& ctl) {
    if (!trace) return;
    std::fprintf(trace, "text %s %zu %.1f ms\n", f.name().c_str(), ctl.buffer().units(), msSince(lastClick));
    std::fflush(trace);
}

void textReplaced(const Form& f, HWND box) {
    if (!trace) return;
    std::fprintf(trace, "text %s %d %.1f ms\n", f.name().c_str(), GetWindowTextLengthW(box), msSince(lastClick));
    std::fflush(trace);
}

Edit::Edit() { QueryPerformanceCounter(&t0_); }

void Edit::sent(const Form& f, const TextChange& c) const {
    if (!trace) return;
    std::fprintf(trace, "change %s %zu %zu %zu %.2f ms\n", f.name().c_str(), c.pos, c.removed, c.inserted.size(),
                 msSince(t0_));
    std::fflush(trace);
}

void wholeTextSent(const Form& f) {
    if (!trace) return;
    std::fprintf(trace, "whole %s\n", f.name().c_str());
    std::fflush(trace);
}

ViewEdit::ViewEdit(Form& f, int slot) : form_(f), slot_(slot), before_(f.at(slot).editor().version()) {}

void ViewEdit::done(bool stillShown) const {
    if (!trace || !stillShown || !form_.loaded() || form_.at(slot_).editor().version() == before_) return;
    // The bench reads where the change was and when it was painted.
    char line[160];
    const TextSpan& c = form_.at(slot_).editor().lastChange();
    std::snprintf(line, sizeof line, "change %s %zu %zu %zu", form_.name().c_str(), c.pos, c.removed, c.inserted);
    pendingView = line;
}

void watchView(HWND view) { SetWindowSubclass(view, viewWatchProc, 1, reinterpret_cast<DWORD_PTR>(new ViewWatch)); }

}  // namespace gt::win32::e2e

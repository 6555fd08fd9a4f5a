#include "ui/win32/renderer.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <optional>
#include <string>

#include "platform/win32/win32_wide.h"
#include "platform/win32/win32_window_event_rule.h"
#include "runtime/accessible_name.h"
#include "runtime/tab_order.h"
#include "runtime/text_display.h"
#include "runtime/text_fit.h"
#include "ui/win32/e2e_hooks.h"
#include "ui/win32/picture.h"
#include "ui/win32/resource.h"
#include "ui/win32/text_view.h"
#include "ui/win32/control_accessible.h"
#include "ui/win32/text_view_accessible.h"

namespace gt::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"GmTolvaneForm";
constexpr wchar_t kPlainFormClass[] = L"GmTolvanePlainForm";  // a window without an icon
constexpr wchar_t kPictureClass[] = L"GmTolvanePicture";
constexpr wchar_t kPumpClass[] = L"GmTolvanePump";
constexpr int kFirstId = 100;  // control id = kFirstId + slot

COLORREF rgb(Color c) { return static_cast<COLORREF>(c & 0x00FFFFFF); }

int buttonsOf(WPARAM wp) {
    return ((wp & MK_LBUTTON) ? 1 : 0) | ((wp & MK_RBUTTON) ? 2 : 0) | ((wp & MK_MBUTTON) ? 4 : 0);
}
// A multi-line box shows the program's text by the core's display rule
// (CR LF kept, lone CR, LF and NUL as symbols: a NUL would end the text).
std::wstring shownText(const TextBuffer& text) {
    std::wstring out;
    out.reserve(text.units());
    text.forEachPiece([&out](std::string_view piece) {
        const std::u16string u = display::toDisplay(piece, u"\r\n");
        out.append(reinterpret_cast<const wchar_t*>(u.data()), u.size());
    });
    return out;
}

// `n` characters of an edit box from `pos`, read line by line (EM_GETLINE),
// so that an edit costs what it changed and not the whole text. False when
// the range cannot be read that way (a wrapped line, a line too long for
// EM_GETLINE's count).
bool readRange(HWND h, std::size_t pos, std::size_t n, std::wstring& out) {
    out.clear();
    auto line = static_cast<WPARAM>(SendMessageW(h, EM_LINEFROMCHAR, pos, 0));
    std::size_t at = pos;
    std::wstring buf;
    while (out.size() < n) {
        const LRESULT start = SendMessageW(h, EM_LINEINDEX, line, 0);
        if (start < 0 || static_cast<std::size_t>(start) > at) return false;
        const auto len = static_cast<std::size_t>(SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
        if (len > 0xFFFF) return false;
        buf.assign(std::max<std::size_t>(len, 1) + 1, L'\0');
        buf[0] = static_cast<wchar_t>(len + 1);
        const auto got =
            static_cast<std::size_t>(SendMessageW(h, EM_GETLINE, line, reinterpret_cast<LPARAM>(buf.data())));
        if (got != len) return false;
        const std::size_t end = static_cast<std::size_t>(start) + len;
        if (at > end) return false;
        const std::size_t take = std::min(end - at, n - out.size());
        out.append(buf, at - static_cast<std::size_t>(start), take);
        if (out.size() == n) break;
        // What lies between this line and the next: a CR LF, or nothing
        // where a long line wraps.
        const LRESULT next = SendMessageW(h, EM_LINEINDEX, line + 1, 0);
        if (next < 0) return false;
        const std::size_t gap = static_cast<std::size_t>(next) - end;
        if (gap == 2 && n - out.size() >= 2) out.append(L"\r\n");
        else if (gap != 0) return false;
        at = static_cast<std::size_t>(next);
        ++line;
    }
    return true;
}

// Text read from a box, in the program's terms (the shown symbols back to
// their characters).
std::string unshown(const std::wstring& text) {
    return display::fromDisplay(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::string unshownText(HWND h) {
    const int n = GetWindowTextLengthW(h);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(h, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return unshown(text);
}

// The frame of a window of each border kind.
struct FrameStyle {
    DWORD style = 0, ex = 0;
};

FrameStyle frameStyleOf(const FormDesign& d) {
    FrameStyle f;
    switch (d.border) {
    case BorderKind::FixedToolWindow:
        f.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
        f.ex = WS_EX_TOOLWINDOW;
        break;
    case BorderKind::SizableToolWindow:
        f.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        f.ex = WS_EX_TOOLWINDOW;
        break;
    case BorderKind::FixedSingle:
        f.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
        if (d.showInTaskbar) f.ex = WS_EX_APPWINDOW;
        if (!d.hasIcon) f.ex |= WS_EX_DLGMODALFRAME;  // no icon in the title bar
        break;
    case BorderKind::None:
        f.style = WS_POPUP;
        if (!d.showInTaskbar) f.ex = WS_EX_TOOLWINDOW;
        break;
    }
    return f;
}

// The window class and styles that show a control of each kind.
struct NativeControl {
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD ex = 0;
};

// A left-aligned label without word wrap keeps to one line per line of its
// text and is cut at its right edge.
DWORD labelStyle(const ControlDesign& c) {
    return SS_NOPREFIX | SS_NOTIFY |
           (c.alignment == Alignment::Center  ? SS_CENTER
            : c.alignment == Alignment::Right ? SS_RIGHT
            : c.wordWrap                      ? SS_LEFT
                                              : SS_LEFTNOWORDWRAP);
}

// A box the user edits at length is our own view of the core's text; the
// others (one line, read-only, or a short text that wraps) are the system's
// edit box.
void setTextBox(const ControlDesign& c, NativeControl& n) {
    n.cls = c.editedAtLength() ? TextView::className() : L"EDIT";
    n.ex = WS_EX_CLIENTEDGE;
    n.style |= WS_TABSTOP | (c.alignment == Alignment::Center  ? ES_CENTER
                             : c.alignment == Alignment::Right ? ES_RIGHT
                                                               : ES_LEFT);
    if (c.multiLine) {
        n.style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        if (c.hScroll) n.style |= WS_HSCROLL | ES_AUTOHSCROLL;  // else lines wrap
        if (c.vScroll) n.style |= WS_VSCROLL;
    } else {
        n.style |= ES_AUTOHSCROLL;
    }
    if (c.readOnly) n.style |= ES_READONLY;
}

// Nothing for the kinds that have no window of their own (timers, lines).
std::optional<NativeControl> nativeControlOf(const ControlDesign& c) {
    NativeControl n;
    switch (c.kind) {
    case ControlKind::Button:
        n.cls = L"BUTTON";
        n.style |= BS_PUSHBUTTON | WS_TABSTOP;
        break;
    case ControlKind::CheckBox:
        n.cls = L"BUTTON";
        n.style |= BS_CHECKBOX | WS_TABSTOP;  // the core toggles the value
        break;
    case ControlKind::Frame:
        n.cls = L"BUTTON";
        n.style |= BS_GROUPBOX;
        break;
    case ControlKind::Label: n.style |= labelStyle(c); break;
    case ControlKind::TextBox: setTextBox(c, n); break;
    case ControlKind::PictureBox: n.cls = kPictureClass; break;
    case ControlKind::ProgressBar: n.cls = PROGRESS_CLASSW; break;
    default: return std::nullopt;
    }
    return n;
}

int shiftOf(WPARAM wp) {
    return ((wp & MK_SHIFT) ? 1 : 0) | ((wp & MK_CONTROL) ? 2 : 0) | ((GetKeyState(VK_MENU) & 0x8000) ? 4 : 0);
}

}  // namespace

// Everything native that belongs to one loaded window.
struct Win32Renderer::Win {
    Win32Renderer* owner = nullptr;
    Form* form = nullptr;
    HWND hwnd = nullptr;
    std::vector<HWND> ctl;       // by slot; null for timers and lines
    std::vector<HBRUSH> brush;   // by slot; for a designed back colour
    std::vector<HFONT> font;     // by slot; for a designed font, or one fitted to its text
    std::vector<double> fitted;  // by slot; the fitted font's size in points, 0 the designed one, -1 not looked at yet
    HBRUSH back = nullptr;       // the window's own back colour
    int updating = 0;            // >0 while we set a control ourselves
    int editing = 0;             // >0 while an edit box handles an editing message
    bool edited = false;         // ... and it reported a change
    HWND lastFocus = nullptr;

    const ControlDesign& design(int slot) const { return form->design().controls[static_cast<std::size_t>(slot)]; }
    int slotOf(HWND c) const {
        for (std::size_t i = 0; i < ctl.size(); ++i)
            if (ctl[i] == c) return static_cast<int>(i);
        return -1;
    }
};

Win32Renderer::Win32Renderer(App& app, HINSTANCE instance) : app_(app), instance_(instance) {
    HDC dc = GetDC(nullptr);
    if (dc) {
        dpi_ = GetDeviceCaps(dc, LOGPIXELSX);
        ReleaseDC(nullptr, dc);
    }
    if (dpi_ <= 0) dpi_ = 96;

    iconBig_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(GT_IDI_APP), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    iconSmall_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(GT_IDI_APP), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    if (!iconBig_) iconBig_ = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
    if (!iconSmall_) iconSmall_ = iconBig_;
    font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = formProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hIcon = iconBig_;
    wc.hIconSm = iconSmall_;
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);

    wc.hIcon = wc.hIconSm = nullptr;
    wc.lpszClassName = kPlainFormClass;
    RegisterClassExW(&wc);

    wc.lpfnWndProc = pictureProc;
    wc.lpszClassName = kPictureClass;
    RegisterClassExW(&wc);

    wc.lpfnWndProc = pumpProc;
    wc.lpszClassName = kPumpClass;
    RegisterClassExW(&wc);
    TextView::registerClass(instance);
    // Screen readers name a text view after the label the design puts before it.
    auto nameOf = [this](HWND h) {
        Win* w = winOfHandle(h);
        const int slot = w ? w->slotOf(h) : -1;
        const int label = slot < 0 ? -1 : labelSlotOf(w->form->design(), slot);
        return label < 0 ? std::wstring() : widen(w->form->at(label).text());
    };
    setTextViewAccessibleNames(nameOf);
    // The other boxes likewise, and each button described by its hover help.
    setControlAccessibleTexts({nameOf, [this](HWND h) {
                                   Win* w = winOfHandle(h);
                                   const int slot = w ? w->slotOf(h) : -1;
                                   return slot < 0 ? std::wstring() : widen(w->form->description(slot));
                               }});

    taskbarMsg_ = RegisterWindowMessageW(L"TaskbarCreated");
    // Top-level (not message-only) so that it hears broadcasts; never shown.
    pump_ = CreateWindowExW(WS_EX_TOOLWINDOW, kPumpClass, L"Gm Tolvane", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            instance, this);
    timers_ = std::make_unique<TimerPump>(app_, app_.clock(), pump_);
}

const wchar_t* Win32Renderer::pumpClassName() { return kPumpClass; }

UINT Win32Renderer::showMainMessage() { return RegisterWindowMessageW(L"GmTolvane.ShowMainWindow"); }
UINT Win32Renderer::endMessage() { return RegisterWindowMessageW(L"GmTolvane.End"); }

Win32Renderer::~Win32Renderer() {
    setTextViewAccessibleNames({});
    timers_.reset();
    if (pump_) DestroyWindow(pump_);
}

// ------------------------------------------------------------------ helpers

Win32Renderer::Win* Win32Renderer::winOf(Form& f) {
    auto it = wins_.find(&f);
    return it == wins_.end() ? nullptr : it->second.get();
}

Win32Renderer::Win* Win32Renderer::winOfHandle(HWND h) {
    HWND root = h ? GetAncestor(h, GA_ROOT) : nullptr;
    for (auto& [form, w] : wins_)
        if (w->hwnd == root) return w.get();
    return nullptr;
}

// ----------------------------------------------------------- form windows

void Win32Renderer::formLoaded(Form& f) {
    const FormDesign& d = f.design();
    auto owned = std::make_unique<Win>();
    Win& w = *owned;
    w.owner = this;
    w.form = &f;
    w.ctl.assign(d.controls.size(), nullptr);
    w.brush.assign(d.controls.size(), nullptr);
    w.font.assign(d.controls.size(), nullptr);
    w.fitted.assign(d.controls.size(), -1);
    if (d.backColor) w.back = CreateSolidBrush(rgb(*d.backColor));
    wins_[&f] = std::move(owned);

    const FrameStyle frame = frameStyleOf(d);
    // An ordinary window stays out of the task bar when a hidden window owns it.
    HWND owner = (!d.showInTaskbar && !(frame.ex & WS_EX_TOOLWINDOW)) ? pump_ : nullptr;

    RECT rc{0, 0, px(d.clientWidth), px(d.clientHeight)};
    AdjustWindowRectEx(&rc, frame.style, FALSE, frame.ex);
    const POINT at = placeOf(d, frame.style);

    const std::wstring caption = widen(d.caption);
    HWND hwnd = CreateWindowExW(frame.ex, d.hasIcon ? kFormClass : kPlainFormClass, caption.c_str(), frame.style, at.x,
                                at.y, rc.right - rc.left, rc.bottom - rc.top, owner, nullptr, instance_, &w);
    w.hwnd = hwnd;
    if (d.hasIcon) {
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(iconBig_));
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconSmall_));
    }
    createControls(w);
    f.setNativeHandles(reinterpret_cast<std::uintptr_t>(hwnd),
                       d.hasIcon ? reinterpret_cast<std::uintptr_t>(iconBig_) : 0);
    e2e::formEvent("loaded", f, hwnd);
}

// Where a window first appears, in pixels of the screen.
POINT Win32Renderer::placeOf(const FormDesign& d, DWORD style) {
    if (d.startPosition == StartPosition::Manual) return {px(d.left), px(d.top)};
    if (!(style & WS_POPUP)) return {CW_USEDEFAULT, CW_USEDEFAULT};
    // Pop-ups know no default placement: take the next default position
    // the system would give an ordinary window.
    HWND probe = CreateWindowExW(0, kPumpClass, L"", WS_OVERLAPPED, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr,
                                 nullptr, instance_, nullptr);
    RECT pr{};
    POINT at{0, 0};
    if (probe && GetWindowRect(probe, &pr)) at = {pr.left, pr.top};
    if (probe) DestroyWindow(probe);
    return at;
}

void Win32Renderer::createControls(Win& w) {
    const FormDesign& d = w.form->design();
    // Containers first, so that their contents can be created inside them.
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ControlKind k = d.controls[i].kind;
        if (k == ControlKind::Frame || k == ControlKind::PictureBox) createControl(w, static_cast<int>(i));
    }
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ControlKind k = d.controls[i].kind;
        if (k != ControlKind::Frame && k != ControlKind::PictureBox) createControl(w, static_cast<int>(i));
    }
    // Labels are drawn beneath the windowed controls that they overlap, as
    // the designs expect ("X:" reaches under its box in the macro window).
    // Among labels, the ones that paint their own background go lowest:
    // where two touch (a ":" and the counter beside it), the transparent one
    // lies on top and the other's background never covers its text.
    for (const bool opaque : {false, true})
        for (std::size_t i = 0; i < d.controls.size(); ++i)
            if (d.controls[i].kind == ControlKind::Label && w.ctl[i] && d.controls[i].transparent != opaque)
                SetWindowPos(w.ctl[i], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A button beside a frame that reaches into its edge ("Teclas" one pixel
    // into the macro window's "Mouse" frame) lies above the frame, which
    // would otherwise draw its edge over the button's.
    for (std::size_t f = 0; f < d.controls.size(); ++f) {
        if (d.controls[f].kind != ControlKind::Frame || !w.ctl[f]) continue;
        RECT fr;
        GetWindowRect(w.ctl[f], &fr);
        for (std::size_t i = 0; i < d.controls.size(); ++i) {
            const ControlKind k = d.controls[i].kind;
            if ((k != ControlKind::Button && k != ControlKind::CheckBox) || !w.ctl[i] ||
                GetParent(w.ctl[i]) != GetParent(w.ctl[f]))
                continue;
            RECT cr, both;
            GetWindowRect(w.ctl[i], &cr);
            if (IntersectRect(&both, &fr, &cr))
                SetWindowPos(w.ctl[i], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

void Win32Renderer::createControl(Win& w, int slot) {
    const ControlDesign& c = w.design(slot);
    const std::optional<NativeControl> n = nativeControlOf(c);
    if (!n) return;

    HWND parent = w.hwnd;
    if (!c.container.empty()) {
        const int cs = w.form->design().slotOf(c.container);
        if (cs >= 0 && w.ctl[static_cast<std::size_t>(cs)]) parent = w.ctl[static_cast<std::size_t>(cs)];
    }
    DWORD style = n->style;
    if (w.form->at(slot).visible()) style |= WS_VISIBLE;

    const std::wstring text = c.kind == ControlKind::TextBox || c.kind == ControlKind::ProgressBar
                                  ? std::wstring()
                                  : widen(w.form->at(slot).text());
    HWND h =
        CreateWindowExW(n->ex, n->cls, text.c_str(), style, px(c.left), px(c.top), px(c.width), px(c.height), parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + slot)), instance_, nullptr);
    w.ctl[static_cast<std::size_t>(slot)] = h;
    if (!h) return;

    setFont(w, slot, h);
    if (c.backColor && !c.transparent) w.brush[static_cast<std::size_t>(slot)] = CreateSolidBrush(rgb(*c.backColor));
    // Themed buttons ignore the text colour we give them; a check box or a
    // frame with a designed colour is drawn unthemed.
    if ((c.kind == ControlKind::CheckBox || c.kind == ControlKind::Frame) && c.foreColor) SetWindowTheme(h, L" ", L" ");
    if (c.kind == ControlKind::TextBox) SendMessageW(h, EM_LIMITTEXT, 0, 0);  // no limit of its own
    if (c.kind == ControlKind::Button) descriptionMayHaveChanged(h);          // notes the first one
    if (TextView* view = TextView::of(h)) {
        attachView(w, slot, *view);
        e2e::watchView(h);
    }

    SetWindowSubclass(h, controlProc, 1, reinterpret_cast<DWORD_PTR>(this));
    applyControl(w, slot);
}

// The designed font of a control as a record, to make it again at another size.
LOGFONTW Win32Renderer::designedFont(const ControlDesign& c) const {
    LOGFONTW lf{};
    if (c.fontName.empty()) {
        GetObjectW(font_, sizeof lf, &lf);
        return lf;
    }
    lf.lfHeight = -MulDiv(static_cast<int>(c.fontSize > 0 ? c.fontSize + 0.5 : 8), dpi_, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const std::wstring name = widen(c.fontName);
    wcsncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    return lf;
}

// A caption that the system's font draws wider than its control (or, where
// it wraps, taller) gets the font a step smaller, as fittedFontSize says,
// rather than lose its last letters or lines.
void Win32Renderer::fitText(Win& w, int slot, HWND h) {
    const ControlDesign& c = w.design(slot);
    if (c.kind != ControlKind::Label && c.kind != ControlKind::Button && c.kind != ControlKind::CheckBox) return;
    const std::wstring text = widen(w.form->at(slot).text());
    const bool wraps = c.kind == ControlKind::Label && c.wordWrap;
    // The room the system leaves for the text: a button's edges and a
    // pixel or two beside them, a check box's box.
    const int edge = 2 * GetSystemMetrics(SM_CXEDGE) + 2 * MulDiv(3, dpi_, 96);
    TextExtent room{px(c.width), wraps ? px(c.height) : 0};
    if (c.kind == ControlKind::Button) room.width -= edge;
    if (c.kind == ControlKind::CheckBox) room.width -= GetSystemMetrics(SM_CXMENUCHECK) + MulDiv(4, dpi_, 96);
    const LOGFONTW base = designedFont(c);
    const double designed = base.lfHeight < 0 ? -base.lfHeight * 72.0 / dpi_ : 8.0;
    auto fontAt = [&](double size) {
        LOGFONTW lf = base;
        if (base.lfHeight < 0) lf.lfHeight = -std::max(1, static_cast<int>(std::lround(size * dpi_ / 72.0)));
        return CreateFontIndirectW(&lf);
    };
    HDC dc = GetDC(h);
    auto measure = [&](double size) {
        HFONT f = fontAt(size);
        HGDIOBJ old = SelectObject(dc, f);
        RECT r{0, 0, wraps ? room.width : 0, 0};
        DrawTextW(dc, text.c_str(), -1, &r,
                  DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : 0u) |
                      (c.kind == ControlKind::Label ? 0u : static_cast<UINT>(DT_SINGLELINE)));
        SelectObject(dc, old);
        DeleteObject(f);
        return TextExtent{r.right - r.left, r.bottom - r.top};
    };
    const double size = text.empty() ? designed : fittedFontSize(designed, room, measure);
    const TextExtent need = measure(size);
    ReleaseDC(h, dc);
    e2e::textFit(*w.form, slot, need.width, room.width, need.height, room.height, size, designed);
    double& fitted = w.fitted[static_cast<std::size_t>(slot)];
    const double want = std::abs(size - designed) < 1e-6 ? 0 : size;
    if (want == fitted) return;
    if (fitted < 0 && want == 0) {  // first look: the designed font fits
        fitted = 0;
        return;
    }
    HFONT& mine = w.font[static_cast<std::size_t>(slot)];
    HFONT old = mine;
    if (want == 0) {
        // Back to the designed font.
        fitted = 0;
        mine = nullptr;
        setFont(w, slot, h);
    } else {
        fitted = want;
        mine = fontAt(want);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(mine), TRUE);
    }
    if (old) DeleteObject(old);
}

// The designed font, made for this control (and deleted with its window);
// the window's font where the design names none.
void Win32Renderer::setFont(Win& w, int slot, HWND h) {
    const ControlDesign& c = w.design(slot);
    HFONT font = font_;
    if (!c.fontName.empty()) {
        HDC dc = GetDC(h);
        const int height =
            -MulDiv(static_cast<int>(c.fontSize > 0 ? c.fontSize + 0.5 : 8), GetDeviceCaps(dc, LOGPIXELSY), 72);
        ReleaseDC(h, dc);
        font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, widen(c.fontName).c_str());
        w.font[static_cast<std::size_t>(slot)] = font;
    }
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void Win32Renderer::applyControl(Win& w, int slot) {
    HWND h = w.ctl[static_cast<std::size_t>(slot)];
    if (!h) {
        if (w.design(slot).kind == ControlKind::Line) InvalidateRect(w.hwnd, nullptr, TRUE);
        return;
    }
    const ControlDesign& c = w.design(slot);
    Control& ctl = w.form->at(slot);
    ++w.updating;
    switch (c.kind) {
    case ControlKind::ProgressBar:
        SendMessageW(h, PBM_SETRANGE32, static_cast<WPARAM>(static_cast<int>(ctl.min())),
                     static_cast<LPARAM>(static_cast<int>(ctl.max())));
        SendMessageW(h, PBM_SETPOS, static_cast<WPARAM>(static_cast<int>(ctl.value())), 0);
        break;
    case ControlKind::PictureBox: InvalidateRect(h, nullptr, TRUE); break;
    case ControlKind::TextBox:
        if (ctl.buffered()) {
            if (TextView* view = TextView::of(h)) {
                view->showText();
            } else if (ctl.editor().shown() != TextShown::Current) {
                SetWindowTextW(h, shownText(ctl.buffer()).c_str());
                ctl.editor().markShown();
            }
            break;
        }
        [[fallthrough]];
    default: {
        const std::wstring text = widen(ctl.text());
        const int n = GetWindowTextLengthW(h);
        std::wstring now(static_cast<std::size_t>(n) + 1, L'\0');
        GetWindowTextW(h, now.data(), n + 1);
        now.resize(static_cast<std::size_t>(n));
        if (now != text) {
            SetWindowTextW(h, text.c_str());
            if (c.transparent) {
                // Nothing of ours paints under a transparent label: let its
                // parent repaint the place, then the label on top.
                RECT r;
                GetWindowRect(h, &r);
                HWND parent = GetParent(h);
                MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
                InvalidateRect(parent, &r, TRUE);
            }
        }
        if (now != text || w.fitted[static_cast<std::size_t>(slot)] < 0) fitText(w, slot, h);
        if (c.kind == ControlKind::CheckBox) {
            const int v = static_cast<int>(ctl.value());
            SendMessageW(h, BM_SETCHECK, v == 1 ? BST_CHECKED : v == 2 ? BST_INDETERMINATE : BST_UNCHECKED, 0);
        }
        break;
    }
    }
    const bool shown = (GetWindowLongPtrW(h, GWL_STYLE) & WS_VISIBLE) != 0;
    if (ctl.visible() != shown) ShowWindow(h, ctl.visible() ? SW_SHOWNA : SW_HIDE);
    --w.updating;
}

void Win32Renderer::formShown(Form& f) {
    Win* w = winOf(f);
    if (!w) return;
    // Every way back to a window ends here: one the user minimised (these
    // windows have no task-bar button to bring it back) is restored too.
    const bool was = IsWindowVisible(w->hwnd) != FALSE;
    const bool iconic = IsIconic(w->hwnd) != FALSE;
    ShowWindow(w->hwnd, iconic ? SW_RESTORE : SW_SHOW);
    if (was || iconic) {
        SetForegroundWindow(w->hwnd);
        BringWindowToTop(w->hwnd);
    }
    UpdateWindow(w->hwnd);
    const int slot = f.focusSlot();
    if (slot >= 0 && GetActiveWindow() == w->hwnd && w->ctl[static_cast<std::size_t>(slot)])
        SetFocus(w->ctl[static_cast<std::size_t>(slot)]);
    e2e::formEvent("shown", f, w->hwnd);
}

// Windows activates the next window in its own order when one of ours goes,
// which may be another program's; the core names ours.
void Win32Renderer::focusReturned(Form& f) {
    Win* w = winOf(f);
    if (!w || !IsWindowVisible(w->hwnd)) return;
    SetForegroundWindow(w->hwnd);
    BringWindowToTop(w->hwnd);
    e2e::formEvent(GetForegroundWindow() == w->hwnd ? "focus" : "focus-refused", f, w->hwnd);
}

// The window about to go has the focus: it goes to the one the core names
// first, while this program still holds the foreground, rather than to the
// next window the system picks (another program's, the tray's).
void Win32Renderer::handOverFocus(Form& f, HWND going) {
    if (GetForegroundWindow() != going) return;
    Form* back = app_.focusBackTarget(&f);
    Win* t = back ? winOf(*back) : nullptr;
    if (t && IsWindowVisible(t->hwnd)) {
        SetForegroundWindow(t->hwnd);
        e2e::formEvent("focus", *back, t->hwnd);
    }
}

void Win32Renderer::formHidden(Form& f) {
    Win* w = winOf(f);
    if (!w) return;
    handOverFocus(f, w->hwnd);
    ShowWindow(w->hwnd, SW_HIDE);
    e2e::formEvent("hidden", f, w->hwnd);
}

void Win32Renderer::formUnloaded(Form& f) {
    auto it = wins_.find(&f);
    if (it == wins_.end()) return;
    e2e::formEvent("unloaded", f, it->second->hwnd);
    handOverFocus(f, it->second->hwnd);
    std::unique_ptr<Win> w = std::move(it->second);
    wins_.erase(it);
    SetWindowLongPtrW(w->hwnd, GWLP_USERDATA, 0);  // no more events from it
    DestroyWindow(w->hwnd);
    for (HBRUSH b : w->brush)
        if (b) DeleteObject(b);
    for (HFONT h : w->font)
        if (h) DeleteObject(h);
    if (w->back) DeleteObject(w->back);
}

void Win32Renderer::controlChanged(Form& f, int slot) {
    Win* w = winOf(f);
    if (!w || slot < 0 || slot >= static_cast<int>(w->ctl.size())) return;
    applyControl(*w, slot);
    // A button's description may tell a box's text (the macro's profile).
    if (w->design(slot).kind != ControlKind::TextBox) return;
    for (std::size_t i = 0; i < w->ctl.size(); ++i)
        if (w->ctl[i] && w->design(static_cast<int>(i)).kind == ControlKind::Button)
            descriptionMayHaveChanged(w->ctl[i]);
}

// A part of a multi-line box's text (a file being loaded): replaced in place,
// the user's selection kept where it was.
void Win32Renderer::controlTextReplaced(Form& f, int slot, const TextChange& c) {
    Win* w = winOf(f);
    if (!w || slot < 0 || slot >= static_cast<int>(w->ctl.size())) return;
    HWND h = w->ctl[static_cast<std::size_t>(slot)];
    Control& ctl = f.at(slot);
    if (TextView* view = TextView::of(h)) {
        // The view reads the core's text itself: it only draws again what
        // it shows.
        view->showText();
        e2e::textReplaced(f, ctl);
        return;
    }
    if (!h || ctl.editor().shown() != TextShown::OneBehind) {  // it missed an earlier change: the whole text
        applyControl(*w, slot);
        return;
    }
    ++w->updating;
    DWORD selStart = 0, selEnd = 0;
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    const std::u16string u = display::toDisplay(c.inserted, u"\r\n");
    const std::wstring text(reinterpret_cast<const wchar_t*>(u.data()), u.size());
    SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(c.pos), static_cast<LPARAM>(c.pos + c.removed));
    SendMessageW(h, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    auto moved = [&](DWORD p) -> DWORD {
        if (p <= c.pos) return p;
        if (p >= c.pos + c.removed) return static_cast<DWORD>(p - c.removed + text.size());
        return static_cast<DWORD>(c.pos);
    };
    SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(moved(selStart)), static_cast<LPARAM>(moved(selEnd)));
    SendMessageW(h, EM_SCROLLCARET, 0, 0);
    ctl.editor().markShown();
    e2e::textReplaced(f, h);
    --w->updating;
}

// An editing message to a multi-line box: the change it made is told from
// the selection and the length before and after it (the caret ends after
// what was inserted, and the text after the change is the same), and only
// the inserted part is read from the box. An undo, or a change that cannot
// be told that way, sends the whole text.
LRESULT Win32Renderer::trackEdit(Win& w, int slot, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    const e2e::Edit traced;
    DWORD s0 = 0, e0 = 0;
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s0), reinterpret_cast<LPARAM>(&e0));
    const auto len0 = static_cast<long long>(GetWindowTextLengthW(h));
    ++w.editing;
    w.edited = false;
    const LRESULT r = DefSubclassProc(h, msg, wp, lp);
    --w.editing;
    if (!w.edited) return r;
    w.edited = false;
    Form& f = *w.form;
    DWORD s1 = 0, e1 = 0;
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s1), reinterpret_cast<LPARAM>(&e1));
    const auto len1 = static_cast<long long>(GetWindowTextLengthW(h));
    const bool undo = msg == WM_UNDO || msg == EM_UNDO || (msg == WM_CHAR && wp == 0x1A);
    const long long a = std::min<long long>(s0, s1);
    const long long ins = static_cast<long long>(s1) - a;
    const long long removed = ins + len0 - len1;
    std::wstring inserted;
    bool ok = !undo && s1 == e1 && removed >= 0 && a + removed <= len0 &&
              readRange(h, static_cast<std::size_t>(a), static_cast<std::size_t>(ins), inserted);
    if (ok) {
        TextChange c;
        c.pos = static_cast<std::size_t>(a);
        c.removed = static_cast<std::size_t>(removed);
        c.inserted = unshown(inserted);
        const bool applied = app_.textChanged(f, slot, c);
        traced.sent(f, c);
        Win* now = winOf(f);
        if (!now || !f.loaded()) return r;
        // Refused: the core has put its own text back.
        if (!applied) return r;
        const Control& ctl = f.at(slot);
        // The line with the caret agrees with the core's text, or the box's
        // whole text is the user's.
        if (static_cast<long long>(ctl.buffer().units()) == len1) {
            const auto line = static_cast<WPARAM>(SendMessageW(h, EM_LINEFROMCHAR, s1, 0));
            const LRESULT start = SendMessageW(h, EM_LINEINDEX, line, 0);
            const auto n =
                start < 0 ? 0 : static_cast<std::size_t>(SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
            std::wstring shownLine;
            if (start >= 0 && readRange(h, static_cast<std::size_t>(start), n, shownLine) &&
                unshown(shownLine) == ctl.buffer().slice(static_cast<std::size_t>(start), n))
                return r;
        }
    }
    e2e::wholeTextSent(f);
    app_.textEdited(f, slot, unshownText(h));
    return r;
}

// A text view sends each edit as the change it makes. The test build's
// trace tells it once the edit is painted, timed from the key's arrival.
void Win32Renderer::attachView(Win& w, int slot, TextView& view) {
    Form* const f = w.form;
    TextView::Host host;
    host.editor = [f, slot]() -> TextEditor* { return f->loaded() ? &f->at(slot).editor() : nullptr; };
    host.edit = [this, f, slot](const std::function<void(TextEditor&)>& input) {
        const e2e::ViewEdit traced(*f, slot);
        app_.editText(*f, slot, input);
        traced.done(e2e::kEnabled && winOf(*f) != nullptr);
    };
    host.moveFocus = [this, f, slot](bool backwards) {
        if (Win* now = winOf(*f)) moveFocus(*now, now->ctl[static_cast<std::size_t>(slot)], backwards);
    };
    view.attach(std::move(host));
}

void Win32Renderer::focusChanged(Form& f, int slot) {
    Win* w = winOf(f);
    if (!w || slot < 0) return;
    HWND h = w->ctl[static_cast<std::size_t>(slot)];
    if (h && IsWindowVisible(w->hwnd) && GetActiveWindow() == w->hwnd && GetFocus() != h) SetFocus(h);
}

void Win32Renderer::programEnded() {
    e2e::programEnded();
    PostQuitMessage(0);
}

// --------------------------------------------------------------- keyboard

bool Win32Renderer::preTranslate(const MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) return pressFocusedButton(msg.hwnd);
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
    if ((GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return false;
    Win* w = winOfHandle(msg.hwnd);
    if (!w) return false;
    moveFocus(*w, msg.hwnd, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    return true;
}

// Enter on a focused push button presses it, as the dialog manager does;
// anywhere else (the notepad's box: a new line) it goes on as it came.
bool Win32Renderer::pressFocusedButton(HWND focus) {
    Win* w = winOfHandle(focus);
    if (!w) return false;
    const int slot = w->slotOf(focus);
    if (slot < 0 || w->design(slot).kind != ControlKind::Button) return false;
    const LONG_PTR type = GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return false;
    SendMessageW(focus, BM_CLICK, 0, 0);
    return true;
}

void Win32Renderer::moveFocus(Win& w, HWND from, bool backwards) {
    // The core's walk of the window, less the controls hidden or disabled now.
    std::vector<int> order;
    for (const int slot : tabWalk(w.form->design())) {
        HWND h = w.ctl[static_cast<std::size_t>(slot)];
        if (h && IsWindowVisible(h) && IsWindowEnabled(h)) order.push_back(slot);
    }
    const int slot = nextInTabOrder(order, w.slotOf(from), backwards);
    if (slot < 0) return;
    HWND next = w.ctl[static_cast<std::size_t>(slot)];
    SetFocus(next);
    if (w.design(slot).kind == ControlKind::TextBox) SendMessageW(next, EM_SETSEL, 0, -1);
}

// ------------------------------------------------------------ window procs

LRESULT CALLBACK Win32Renderer::formProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    auto* w = reinterpret_cast<Win*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!w || !w->form) return DefWindowProcW(hwnd, msg, wp, lp);
    return w->owner->onFormMessage(*w, hwnd, msg, wp, lp);
}

LRESULT Win32Renderer::onControlColor(Win& w, UINT msg, WPARAM wp, LPARAM lp) {
    HWND c = reinterpret_cast<HWND>(lp);
    HDC dc = reinterpret_cast<HDC>(wp);
    const LRESULT def = DefWindowProcW(w.hwnd, msg, wp, lp);
    const int slot = w.slotOf(c);
    if (slot < 0) {
        // Not one of ours: keep the window's own background around it.
        return def;
    }
    const ControlDesign& d = w.design(slot);
    if (d.foreColor) SetTextColor(dc, rgb(*d.foreColor));
    if (d.transparent) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    if (HBRUSH b = w.brush[static_cast<std::size_t>(slot)]) {
        SetBkColor(dc, rgb(*d.backColor));
        return reinterpret_cast<LRESULT>(b);
    }
    if (d.kind == ControlKind::TextBox && msg == WM_CTLCOLORSTATIC && IsWindowEnabled(c)) {
        // A read-only box asks as a static would; it keeps the colours of a box.
        if (!d.foreColor) SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    if (d.kind == ControlKind::Frame && w.back) {
        // A frame without a colour of its own takes the window's.
        SetBkColor(dc, rgb(*w.form->design().backColor));
        return reinterpret_cast<LRESULT>(w.back);
    }
    return def;
}

LRESULT Win32Renderer::onFormMessage(Win& w, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Form& f = *w.form;
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wp);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, w.back ? w.back : GetSysColorBrush(COLOR_BTNFACE));
        if (!f.design().picture.empty()) drawPicture(dc, pictureAsset(f.design().picture, dpi_), 0, 0);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintLines(w, dc, std::string());
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: return onControlColor(w, msg, wp, lp);
    case WM_COMMAND:
        if (w.slotOf(reinterpret_cast<HWND>(lp)) < 0) break;
        onCommand(w, wp, lp);
        return 0;
    case kNotifyIconCallback: {
        const WindowEvent e =
            decodeWindowEvent(msg, static_cast<std::uintptr_t>(lp), ownsNotifyIcon && ownsNotifyIcon(hwnd));
        if (e.kind == WindowEvent::Icon) {
            e2e::notifyIcon(f, e.code);
            deliverNotifyIconEvent(app_, e.code);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        const WindowEvent e = decodeWindowEvent(msg, static_cast<std::uintptr_t>(lp), false);
        app_.mouseMove(f, -1, buttonsOf(wp), shiftOf(wp), twips(e.x), twips(e.y));
        return 0;
    }
    case WM_ACTIVATE: onActivate(w, hwnd, LOWORD(wp) != WA_INACTIVE); return 0;
    case WM_SIZE: InvalidateRect(hwnd, nullptr, TRUE); break;
    case WM_CLOSE: app_.closeRequested(f); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// A click or an edit in one of the window's controls.
void Win32Renderer::onCommand(Win& w, WPARAM wp, LPARAM lp) {
    Form& f = *w.form;
    HWND c = reinterpret_cast<HWND>(lp);
    const int slot = w.slotOf(c);
    const ControlDesign& d = w.design(slot);
    const int code = HIWORD(wp);
    // Each call below may unload this window: `w` is not used after it.
    if (d.kind == ControlKind::Button && code == BN_CLICKED) {
        e2e::Click traced(f.name(), d.name);
        app_.click(f, slot);
        traced.done();
    } else if (d.kind == ControlKind::CheckBox && code == BN_CLICKED) {
        app_.checkBoxClicked(f, slot);
    } else if (d.kind == ControlKind::Label && code == STN_CLICKED) {
        app_.click(f, slot);
    } else if (d.kind == ControlKind::TextBox && code == EN_CHANGE && w.editing > 0) {
        w.edited = true;  // trackEdit sends it on as a change
    } else if (d.kind == ControlKind::TextBox && code == EN_CHANGE && w.updating == 0) {
        // Only the user's edits: our own SetWindowText runs with `updating`.
        if (f.at(slot).buffered()) {
            app_.textEdited(f, slot, unshownText(c));
        } else {
            const int n = GetWindowTextLengthW(c);
            std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
            GetWindowTextW(c, text.data(), n + 1);
            text.resize(static_cast<std::size_t>(n));
            app_.textEdited(f, slot, narrow(text));
        }
    }
}

// Leaving a window keeps the control that had the focus; coming back
// gives it the focus again, as a dialog does.
void Win32Renderer::onActivate(Win& w, HWND hwnd, bool active) {
    if (!active) {
        HWND focus = GetFocus();
        if (focus && GetAncestor(focus, GA_ROOT) == hwnd) w.lastFocus = focus;
        return;
    }
    const int slot = w.form->focusSlot();
    HWND target = slot >= 0 ? w.ctl[static_cast<std::size_t>(slot)] : nullptr;
    if (!target && w.lastFocus && IsWindow(w.lastFocus)) target = w.lastFocus;
    if (target) SetFocus(target);
    else SetFocus(hwnd);
}

void Win32Renderer::paintLines(Win& w, HDC dc, const std::string& container) {
    const FormDesign& d = w.form->design();
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ControlDesign& c = d.controls[i];
        if (c.kind != ControlKind::Line || c.container != container) continue;
        if (w.form->controls().size() > i && !w.form->at(static_cast<int>(i)).visible()) continue;
        HPEN pen = CreatePen(PS_SOLID, 1, c.foreColor ? rgb(*c.foreColor) : GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, px(c.left), px(c.top), nullptr);
        LineTo(dc, px(c.width), px(c.height));
        SetPixel(dc, px(c.width), px(c.height), c.foreColor ? rgb(*c.foreColor) : GetSysColor(COLOR_WINDOWTEXT));
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

LRESULT CALLBACK Win32Renderer::pictureProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    HWND root = GetAncestor(hwnd, GA_ROOT);
    auto* w = root ? reinterpret_cast<Win*>(GetWindowLongPtrW(root, GWLP_USERDATA)) : nullptr;
    Win32Renderer* self = w ? w->owner : nullptr;
    switch (msg) {
    case WM_ERASEBKGND: {
        if (!w || !self) break;
        const int slot = w->slotOf(hwnd);
        if (slot < 0) break;
        const ControlDesign& c = w->design(slot);
        HDC dc = reinterpret_cast<HDC>(wp);
        RECT rc;
        GetClientRect(hwnd, &rc);
        HBRUSH b = w->brush[static_cast<std::size_t>(slot)];
        FillRect(dc, &rc, b ? b : GetSysColorBrush(COLOR_WINDOW));
        if (!c.picture.empty()) drawPicture(dc, pictureAsset(c.picture, self->dpi_), 0, 0);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (w && self) {
            const int slot = w->slotOf(hwnd);
            if (slot >= 0) self->paintLines(*w, dc, w->design(slot).name);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_NOTIFY:
        // Controls inside a picture box are the window's controls.
        if (root && root != hwnd) return SendMessageW(root, msg, wp, lp);
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK Win32Renderer::controlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    auto* self = reinterpret_cast<Win32Renderer*>(ref);
    switch (msg) {
    case WM_NCDESTROY: RemoveWindowSubclass(h, controlProc, 1); break;
    case WM_MOUSEMOVE: {
        // Buttons and labels keep their pointer movements to themselves; the
        // core wants them as the control's own MouseMove.
        Win* w = self->winOfHandle(h);
        const int slot = w ? w->slotOf(h) : -1;
        if (slot >= 0) {
            Form& f = *w->form;
            const LRESULT r = DefSubclassProc(h, msg, wp, lp);
            self->app_.mouseMove(f, slot, buttonsOf(wp), shiftOf(wp), self->twips(GET_X_LPARAM(lp)),
                                 self->twips(GET_Y_LPARAM(lp)));
            return r;
        }
        break;
    }
    case WM_KEYDOWN:
        if (wp != VK_DELETE && wp != VK_BACK && wp != VK_INSERT) break;
        [[fallthrough]];
    case WM_CHAR:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL: {
        Win* w = self->winOfHandle(h);
        const int slot = w ? w->slotOf(h) : -1;
        if (slot >= 0 && w->updating == 0 && w->editing == 0 && w->design(slot).kind == ControlKind::TextBox &&
            w->form->at(slot).buffered() && !TextView::of(h))
            return self->trackEdit(*w, slot, h, msg, wp, lp);
        break;
    }
    case WM_GETOBJECT: {
        // A box or a button: the system's object, named and described by the program.
        if (static_cast<LONG>(lp) != OBJID_CLIENT || TextView::of(h)) break;
        Win* w = self->winOfHandle(h);
        const int slot = w ? w->slotOf(h) : -1;
        if (slot < 0) break;
        const ControlKind kind = w->design(slot).kind;
        if (kind != ControlKind::TextBox && kind != ControlKind::Button) break;
        if (const LRESULT r = controlAccessibleObject(h, wp)) return r;
        break;
    }
    case WM_SETFOCUS: {
        const LRESULT r = DefSubclassProc(h, msg, wp, lp);
        Win* w = self->winOfHandle(h);
        const int slot = w ? w->slotOf(h) : -1;
        if (slot >= 0) e2e::focused(*w->form, slot);
        if (slot >= 0 && w->updating == 0) self->app_.focusMoved(*w->form, slot);
        return r;
    }
    case WM_NCHITTEST: {
        // A frame is a container that the pointer can be over.
        const LRESULT r = DefSubclassProc(h, msg, wp, lp);
        if (r == HTTRANSPARENT) {
            Win* w = self->winOfHandle(h);
            const int slot = w ? w->slotOf(h) : -1;
            if (slot >= 0 && w->design(slot).kind == ControlKind::Frame) return HTCLIENT;
        }
        return r;
    }
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_NOTIFY: {
        // A frame passes what its contents report on to the window.
        HWND root = GetAncestor(h, GA_ROOT);
        if (root && root != h) return SendMessageW(root, msg, wp, lp);
        break;
    }
    default: break;
    }
    return DefSubclassProc(h, msg, wp, lp);
}

LRESULT CALLBACK Win32Renderer::pumpProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    auto* self = reinterpret_cast<Win32Renderer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
        if (self->timers_ && self->timers_->backupTick(msg, wp)) return 0;
        if (self->taskbarMsg_ != 0 && msg == self->taskbarMsg_) {
            if (self->taskbarCreated) self->taskbarCreated();
            return 0;
        }
        if (msg == showMainMessage()) {
            if (self->anotherStart) self->anotherStart();
            return 0;
        }
        // A log-off or shutdown asks each window, as closing it would (the
        // notepad with changes not saved asks the user); once agreed, the
        // program ends the way it does when its last window closes. A
        // critical end cannot wait for anyone.
        if (msg == WM_QUERYENDSESSION) return (lp & ENDSESSION_CRITICAL) || self->app_.queryEnd() ? TRUE : FALSE;
        if ((msg == WM_ENDSESSION && wp) || msg == endMessage()) {
            if (self->sessionEnding) self->sessionEnding();
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace gt::win32

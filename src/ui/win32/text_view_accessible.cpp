#include "ui/win32/text_view_accessible.h"

#include <oleacc.h>

#include <algorithm>
#include <string>

#include "runtime/text_buffer.h"
#include "runtime/text_display.h"
#include "ui/win32/text_view.h"

namespace gt::win32 {

namespace {

// The interface ids, our own: the static import library of some MinGW
// builds carries a wrong IID_IAccessible, and a query with it fails.
constexpr GUID kIUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIDispatch = {0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIOleWindow = {0x00000114, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::function<std::wstring(HWND)>& nameFunction() {
    static std::function<std::wstring(HWND)> fn;
    return fn;
}

bool isSelf(const VARIANT& v) { return (v.vt == VT_I4 && v.lVal == CHILDID_SELF) || v.vt == VT_EMPTY; }

HRESULT giveString(const std::wstring& s, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (s.empty()) return S_FALSE;
    *out = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The object answers from the window each time, never from a view it keeps:
// a screen reader may hold it after the window is gone.
class Accessible final : public IAccessible, public IOleWindow {
public:
    explicit Accessible(HWND h) : hwnd_(h) {
        CreateStdAccessibleObject(h, OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&std_));
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (IsEqualGUID(riid, kIUnknown) || IsEqualGUID(riid, kIDispatch) || IsEqualGUID(riid, kIAccessible))
            *out = static_cast<IAccessible*>(this);
        else if (IsEqualGUID(riid, kIOleWindow)) *out = static_cast<IOleWindow*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

    // IOleWindow: the window it stands for (WindowFromAccessibleObject).
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        if (!out) return E_POINTER;
        *out = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch: not scriptable.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (n) *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible: the parent and the neighbours are the window's, as the
    // system tells them.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return std_ ? std_->get_accParent(out) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override {
        if (!n) return E_POINTER;
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** out) override {
        if (out) *out = nullptr;
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (!isSelf(child)) return E_INVALIDARG;
        if (!alive()) return RPC_E_DISCONNECTED;
        return giveString(nameFunction() ? nameFunction()(hwnd_) : std::wstring(), out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        if (!isSelf(child)) return E_INVALIDARG;
        if (!out) return E_POINTER;
        *out = nullptr;
        TextView* v = view();
        if (!v) return RPC_E_DISCONNECTED;
        std::u16string s;
        if (const TextBuffer* t = v->buffer()) {
            s = display::toDisplay(t->slice(0, kAccessibleValueCap), u"\r\n");
            if (s.size() > kAccessibleValueCap) s.resize(kAccessibleValueCap);
        }
        // An empty box has an empty value, not none.
        *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.data()), static_cast<UINT>(s.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override { return none(child, out); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override { return none(child, out); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override { return none(child, out); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override { return none(child, out); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (!isSelf(child)) return E_INVALIDARG;
        if (!out) return E_POINTER;
        out->vt = VT_I4;
        out->lVal = ROLE_SYSTEM_TEXT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (!isSelf(child)) return E_INVALIDARG;
        if (!out) return E_POINTER;
        if (!alive()) return RPC_E_DISCONNECTED;
        long s = STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == hwnd_) s |= STATE_SYSTEM_FOCUSED;
        if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & ES_READONLY) s |= STATE_SYSTEM_READONLY;
        if (!IsWindowEnabled(hwnd_)) s |= STATE_SYSTEM_UNAVAILABLE;
        if (!IsWindowVisible(hwnd_)) s |= STATE_SYSTEM_INVISIBLE;
        out->vt = VT_I4;
        out->lVal = s;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        if (GetFocus() == hwnd_) {
            out->vt = VT_I4;
            out->lVal = CHILDID_SELF;
            return S_OK;
        }
        out->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (!out) return E_POINTER;
        out->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (!isSelf(child)) return E_INVALIDARG;
        if (!alive()) return RPC_E_DISCONNECTED;
        if (flags & SELFLAG_TAKEFOCUS) SetFocus(hwnd_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
        if (!isSelf(child)) return E_INVALIDARG;
        if (!x || !y || !w || !h) return E_POINTER;
        if (!alive()) return RPC_E_DISCONNECTED;
        RECT rc{};
        GetClientRect(hwnd_, &rc);
        POINT at{0, 0};
        ClientToScreen(hwnd_, &at);
        *x = at.x;
        *y = at.y;
        *w = rc.right - rc.left;
        *h = rc.bottom - rc.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override {
        if (!out) return E_POINTER;
        out->vt = VT_EMPTY;
        return std_ ? std_->accNavigate(dir, start, out) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        if (!out) return E_POINTER;
        out->vt = VT_EMPTY;
        if (!alive()) return RPC_E_DISCONNECTED;
        POINT p{x, y};
        ScreenToClient(hwnd_, &p);
        RECT rc{};
        GetClientRect(hwnd_, &rc);
        if (!PtInRect(&rc, p)) return S_FALSE;
        out->vt = VT_I4;
        out->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    // The whole text replaced, as the user's edit (undoable).
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        if (!isSelf(child)) return E_INVALIDARG;
        TextView* v = view();
        if (!v) return RPC_E_DISCONNECTED;
        if ((GetWindowLongPtrW(hwnd_, GWL_STYLE) & ES_READONLY) || !IsWindowEnabled(hwnd_)) return E_ACCESSDENIED;
        const std::u16string_view s(reinterpret_cast<const char16_t*>(value ? value : L""),
                                    value ? SysStringLen(value) : 0);
        v->replaceRange(0, v->buffer() ? v->buffer()->units() : 0, std::u16string(s));
        return S_OK;
    }

private:
    ~Accessible() {
        if (std_) std_->Release();
    }
    bool alive() const { return IsWindow(hwnd_) != FALSE; }
    TextView* view() const { return alive() ? TextView::of(hwnd_) : nullptr; }
    HRESULT none(const VARIANT& child, BSTR* out) const {
        if (out) *out = nullptr;
        return isSelf(child) ? S_FALSE : E_INVALIDARG;
    }

    LONG refs_ = 1;
    HWND hwnd_;
    IAccessible* std_ = nullptr;
};

}  // namespace

LRESULT accessibleObject(TextView& view, HWND hwnd, WPARAM wp) {
    // From now on the text's changes and the selection's moves are told to
    // whoever listens (the caret's moves the system tells itself).
    view.setAccessibilityNotifier([hwnd](const A11yChange& c) {
        NotifyWinEvent(c.kind == A11yChange::Text ? EVENT_OBJECT_VALUECHANGE : EVENT_OBJECT_TEXTSELECTIONCHANGED, hwnd,
                       OBJID_CLIENT, CHILDID_SELF);
    });
    auto* object = new Accessible(hwnd);
    const LRESULT r = LresultFromObject(kIAccessible, wp, static_cast<IAccessible*>(object));
    object->Release();
    return r;
}

void setTextViewAccessibleNames(std::function<std::wstring(HWND)> nameOf) { nameFunction() = std::move(nameOf); }

}  // namespace gt::win32

#include "ui/win32/control_accessible.h"

#include <oleacc.h>

#include <map>

namespace gt::win32 {

namespace {

// Our own interface ids: the static import library of some MinGW builds
// carries a wrong IID_IAccessible.
constexpr GUID kIUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIDispatch = {0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

ControlTexts& texts() {
    static ControlTexts t;
    return t;
}

bool isSelf(const VARIANT& v) { return (v.vt == VT_I4 && v.lVal == CHILDID_SELF) || v.vt == VT_EMPTY; }

HRESULT giveString(const std::wstring& s, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Everything as the system's object answers it, but the control's own name
// and description.
class Proxy final : public IAccessible {
public:
    Proxy(HWND h, IAccessible* inner) : hwnd_(h), inner_(inner) {}
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (IsEqualGUID(riid, kIUnknown) || IsEqualGUID(riid, kIDispatch) || IsEqualGUID(riid, kIAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(riid, out);  // IOleWindow, IEnumVARIANT: the system's
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) {
            inner_->Release();
            delete this;
        }
        return static_cast<ULONG>(n);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return inner_->GetTypeInfoCount(n); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** out) override {
        return inner_->GetTypeInfo(i, l, out);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override {
        return inner_->GetIDsOfNames(r, n, c, l, d);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                                     UINT* a) override {
        return inner_->Invoke(d, r, l, f, p, v, e, a);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (isSelf(child) && IsWindow(hwnd_) && texts().name) {
            const std::wstring s = texts().name(hwnd_);
            if (!s.empty()) return giveString(s, out);
        }
        return inner_->get_accName(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        if (isSelf(child) && IsWindow(hwnd_) && texts().description) {
            const std::wstring s = texts().description(hwnd_);
            if (!s.empty()) return giveString(s, out);
        }
        return inner_->get_accDescription(child, out);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override { return inner_->get_accParent(out); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override { return inner_->get_accChildCount(n); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** out) override { return inner_->get_accChild(c, out); }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* out) override { return inner_->get_accValue(c, out); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* out) override { return inner_->get_accRole(c, out); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* out) override { return inner_->get_accState(c, out); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* out) override { return inner_->get_accHelp(c, out); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, long* t) override {
        return inner_->get_accHelpTopic(f, c, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* out) override {
        return inner_->get_accKeyboardShortcut(c, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override { return inner_->get_accFocus(out); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override { return inner_->get_accSelection(out); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* out) override {
        return inner_->get_accDefaultAction(c, out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long f, VARIANT c) override { return inner_->accSelect(f, c); }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT c) override {
        return inner_->accLocation(x, y, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long d, VARIANT s, VARIANT* out) override {
        return inner_->accNavigate(d, s, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        return inner_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override { return inner_->accDoDefaultAction(c); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR s) override { return inner_->put_accName(c, s); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR s) override { return inner_->put_accValue(c, s); }

private:
    HWND hwnd_;
    IAccessible* inner_;
    LONG refs_ = 1;
};

}  // namespace

void setControlAccessibleTexts(ControlTexts t) { texts() = std::move(t); }

LRESULT controlAccessibleObject(HWND control, WPARAM wp) {
    IAccessible* inner = nullptr;
    if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&inner))) ||
        !inner)
        return 0;
    auto* p = new Proxy(control, inner);
    const LRESULT r = LresultFromObject(kIAccessible, wp, static_cast<IAccessible*>(p));
    p->Release();
    return r;
}

void descriptionMayHaveChanged(HWND control) {
    static std::map<HWND, std::wstring> told;
    if (!texts().description) return;
    std::wstring now = texts().description(control);
    auto it = told.find(control);
    if (it == told.end()) {
        // The first one is the control's own from its start: nothing to tell.
        told.emplace(control, std::move(now));
        return;
    }
    if (it->second == now) return;
    it->second = std::move(now);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace gt::win32

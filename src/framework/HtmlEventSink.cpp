#include "framework/HtmlEventSink.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmdid.h>
#include <olectl.h>

#include "framework/UniqueResource.h"

const IID HtmlEventSink::kHtmlDocumentEvents2 = {
    0x3050f613, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

namespace {
// A nesting deeper than any page of ours: stops a faulty parent chain from looping.
constexpr int kMaxAncestors = 64;

// Reads a property by its documented dispatch ID: the document's objects answer these through
// IDispatch, so no typed interface is needed to walk from the event to the element.
bool GetProperty(IDispatch* object, DISPID id, VARIANT* value) {
    DISPPARAMS none{};
    return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value, nullptr,
                                    nullptr));
}

UniqueComPointer<IDispatch> ObjectProperty(IDispatch* object, DISPID id) {
    UniqueComPointer<IDispatch> result;
    UniqueVariant value;
    if (GetProperty(object, id, value.Get()) && V_VT(value.Get()) == VT_DISPATCH && V_DISPATCH(value.Get())) {
        result.Reset(V_DISPATCH(value.Get()));
        result->AddRef();
    }
    return result;
}

std::wstring StringProperty(IDispatch* object, DISPID id) {
    UniqueVariant value;
    if (!GetProperty(object, id, value.Get()) || V_VT(value.Get()) != VT_BSTR || !V_BSTR(value.Get())) return {};
    return std::wstring(V_BSTR(value.Get()), SysStringLen(V_BSTR(value.Get())));
}

// The dispatch argument at the given position from the left (arguments arrive right to left).
IDispatch* DispatchArgument(const DISPPARAMS* params, UINT position) {
    if (!params || position >= params->cArgs) return nullptr;
    const VARIANT& argument = params->rgvarg[params->cArgs - 1 - position];
    return V_VT(&argument) == VT_DISPATCH ? V_DISPATCH(&argument) : nullptr;
}
}  // namespace

HtmlEventSink::HtmlEventSink(HtmlEventTarget* target) : target_(target) {}

STDMETHODIMP HtmlEventSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != DIID_DWebBrowserEvents2 && iid != kHtmlDocumentEvents2) {
        return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) HtmlEventSink::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

STDMETHODIMP_(ULONG) HtmlEventSink::Release() {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP HtmlEventSink::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP HtmlEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP HtmlEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

STDMETHODIMP HtmlEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
    if (!target_) return S_OK;
    switch (id) {
    case DISPID_DOCUMENTCOMPLETE: OnDocumentComplete(params); break;
    case DISPID_HTMLDOCUMENTEVENTS2_ONCLICK: OnClick(params); break;
    default: break;
    }
    return S_OK;
}

// DocumentComplete(IDispatch* frame, VARIANT* url)
void HtmlEventSink::OnDocumentComplete(const DISPPARAMS* params) {
    if (IDispatch* frame = DispatchArgument(params, 0)) target_->OnDocumentComplete(frame);
}

// onclick(IHTMLEventObj* event): the innermost element with an ID the owner handles wins, as
// a click on the text inside a button is a click on the button.
void HtmlEventSink::OnClick(const DISPPARAMS* params) {
    IDispatch* event = DispatchArgument(params, 0);
    if (!event) return;
    UniqueComPointer<IDispatch> element = ObjectProperty(event, DISPID_IHTMLEVENTOBJ_SRCELEMENT);
    for (int depth = 0; element && depth < kMaxAncestors && target_; ++depth) {
        std::wstring elementId = StringProperty(element.Get(), DISPID_IHTMLELEMENT_ID);
        if (!elementId.empty() && target_->OnElementClick(elementId) != S_FALSE) return;
        element = ObjectProperty(element.Get(), DISPID_IHTMLELEMENT_PARENTELEMENT);
    }
}

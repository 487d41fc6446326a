#pragma once
// Receives the automation events of the web browser control (DWebBrowserEvents2) and of the
// document it shows (HTMLDocumentEvents2) and hands the two an HTML dialog needs to its owner:
// a finished document, and a click with the IDs of the clicked element and its ancestors.
// The two sources share one sink: their dispatch IDs do not overlap.
#include <windows.h>
#include <oaidl.h>
#include <string>

class HtmlEventTarget {
public:
    // A document finished loading in the browser or one of its frames (frame = its IDispatch).
    virtual void OnDocumentComplete(IDispatch* frame) = 0;
    // A click reached the element with this ID; S_FALSE lets it bubble to the parent element.
    virtual HRESULT OnElementClick(const std::wstring& id) = 0;

protected:
    ~HtmlEventTarget() = default;
};

class HtmlEventSink : public IDispatch {
public:
    // Created with one reference, which the caller owns.
    explicit HtmlEventSink(HtmlEventTarget* target);
    HtmlEventSink(const HtmlEventSink&) = delete;
    HtmlEventSink& operator=(const HtmlEventSink&) = delete;

    // The sources may still call after the owner is gone: from then on events are ignored.
    void Detach() { target_ = nullptr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch: only Invoke carries events; there is no type information.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

    // The events interface of the document, which the SDK's libraries do not export.
    static const IID kHtmlDocumentEvents2;

private:
    virtual ~HtmlEventSink() = default;
    void OnDocumentComplete(const DISPPARAMS* params);
    void OnClick(const DISPPARAMS* params);

    LONG references_ = 1;
    HtmlEventTarget* target_;
};

#include "framework/DHtmlDialog.h"

#include <exdispid.h>

#include "framework/ModulePath.h"
#include "framework/StringTools.h"
#include "framework/WinApp.h"

namespace {
// The window in front on this thread: the last active popup of the active window's owner
// chain, so a message box or page above the active window owns the dialog rather than the
// window behind it.
HWND ActiveOwner() {
    HWND active = ::GetActiveWindow();
    if (!active) return nullptr;
    HWND root = ::GetAncestor(active, GA_ROOTOWNER);
    HWND popup = ::GetLastActivePopup(root ? root : active);
    return popup ? popup : active;
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) return monitor.rcWork;
    RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    return screen;
}

// Start of a span of the given length centred on [low, high], kept inside [minimum, maximum].
int CentredStart(LONG low, LONG high, LONG length, LONG minimum, LONG maximum) {
    // With low 900, high 1000, length 200 and bounds 0 to 1000, the start is 950 - 100 = 850; the
    // end at 1050 passes the maximum, so it moves back to 800. The minimum is checked last, so a
    // span longer than the bounds keeps its start in view.
    LONG start = (low + high) / 2 - length / 2;
    if (start + length > maximum) start = maximum - length;
    if (start < minimum) start = minimum;
    return static_cast<int>(start);
}
}  // namespace

CDHtmlDialog::CDHtmlDialog(UINT templateId, UINT htmlResourceId, HWND parent)
    : CDialog(templateId, parent ? parent : ActiveOwner()), htmlResourceId_(htmlResourceId) {}

// Covers a browser still present at destruction; after WM_DESTROY the pointers are already null
// and the guarded steps are skipped.
CDHtmlDialog::~CDHtmlDialog() { DestroyBrowser(); }

void CDHtmlDialog::SetHostFlags(DWORD flags) {
    hostFlags_ = flags;
    if (site_) site_->SetHostFlags(flags);
}

IDispatch* CDHtmlDialog::GetEventSink() const { return sink_.Get(); }

BOOL CDHtmlDialog::LoadFromResource(const std::wstring& resourceName) {
    if (!browser_) return FALSE;
    std::wstring url = ResourceUrl(AfxGetResourceHandle(), resourceName);
    if (url.empty()) return FALSE;
    UniqueBstr address(::SysAllocStringLen(url.data(), static_cast<UINT>(url.size())));
    if (!address) return FALSE;
    // The optional arguments of Navigate are passed as one empty variant, which owns nothing and
    // needs no clearing.
    VARIANT none;
    VariantInit(&none);
    // Success means the navigation was accepted, not that the page has loaded.
    return SUCCEEDED(browser_->Navigate(address.Get(), &none, &none, &none, &none));
}

std::wstring CDHtmlDialog::ResourceUrl(HMODULE module, const std::wstring& resourceName) {
    std::wstring file = ModuleFilePath(module);
    if (file.empty()) return std::wstring();
    return L"res://" + file + L"/" + resourceName;
}

std::wstring CDHtmlDialog::GetCurrentUrl() const {
    UniqueBstr url;
    if (!browser_ || FAILED(browser_->get_LocationURL(url.Put())) || !url) return std::wstring();
    return std::wstring(url.Get(), ::SysStringLen(url.Get()));
}

HWND CDHtmlDialog::GetBrowserWindow() const {
    HWND browserWindow = nullptr;
    if (!inPlaceObject_ || FAILED(inPlaceObject_->GetWindow(&browserWindow))) return nullptr;
    return browserWindow;
}

BOOL CDHtmlDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CreateBrowser() && htmlResourceId_ != 0) LoadFromResource(L"#" + DecimalText(htmlResourceId_));
    return TRUE;
}

INT_PTR CDHtmlDialog::OnMessage(UINT message, WPARAM, LPARAM, bool& handled) {
    // Stays false even for the messages acted on here, so their default processing still follows.
    handled = false;
    switch (message) {
    case WM_SIZE: ResizeBrowser(); break;
    case WM_DESTROY: DestroyBrowser(); break;
    default: break;
    }
    return FALSE;
}

HRESULT CDHtmlDialog::OnElementClick(const std::wstring&) { return S_FALSE; }

void CDHtmlDialog::CenterWindow() {
    if (!window_) return;
    RECT dialog{};
    ::GetWindowRect(window_, &dialog);
    RECT work = WorkAreaOf(window_);
    RECT centre = work;
    HWND owner = ::GetWindow(window_, GW_OWNER);
    // A hidden or minimised owner has no useful place on screen, so the work area serves as the
    // centre instead.
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &centre);
    int left = CentredStart(centre.left, centre.right, dialog.right - dialog.left, work.left, work.right);
    int top = CentredStart(centre.top, centre.bottom, dialog.bottom - dialog.top, work.top, work.bottom);
    ::SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDHtmlDialog::OnDocumentComplete(IDispatch* frame) {
    // Only the top document carries the page's buttons; frames inside it complete too.
    UniqueComPointer<IUnknown> top;
    // The two interface pointers may differ for one object, so both are reduced to IUnknown, whose
    // pointer identifies a COM object.
    UniqueComPointer<IUnknown> completed;
    if (!browser_ || !sink_ ||
        FAILED(browser_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(top.Put()))) ||
        FAILED(frame->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(completed.Put()))) ||
        top.Get() != completed.Get()) {
        return;
    }
    UniqueComPointer<IDispatch> document;
    if (FAILED(browser_->get_Document(document.Put())) || !document) return;
    // Repeated for each completed top document, because a navigation brings a new document object
    // with its own events.
    documentEvents_.Connect(document.Get(), HtmlEventSink::kHtmlDocumentEvents2, sink_.Get());
}

bool CDHtmlDialog::CreateBrowser() {
    // OLE on the dialog's thread for as long as the browser lives; a thread already in the
    // multithreaded apartment cannot host the control.
    ole_ = std::make_unique<ComInitialization>(ComInitialization::SingleThreadedWithOle);
    if (!ole_->Initialized()) return false;
    if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(oleObject_.Put()))) ||
        !oleObject_) {
        DestroyBrowser();
        return false;
    }
    site_.Reset(new BrowserSite(window_, hostFlags_));
    RECT client{};
    ::GetClientRect(window_, &client);
    IOleClientSite* clientSite = static_cast<IOleClientSite*>(site_.Get());
    // The site must be set before activation, during which the control asks it for its window and
    // frame. The chain stops at the first failure, and DestroyBrowser releases whatever was
    // obtained by then.
    if (FAILED(oleObject_->SetClientSite(clientSite)) ||
        FAILED(oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, clientSite, 0, window_, &client)) ||
        FAILED(oleObject_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlaceObject_.Put()))) ||
        FAILED(oleObject_->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(browser_.Put()))) ||
        !browser_) {
        DestroyBrowser();
        return false;
    }
    // Script errors and failed loads stay inside the browser: the caller is never told.
    browser_->put_Silent(VARIANT_TRUE);
    sink_.Reset(new HtmlEventSink(this));
    // Connected before OnInitDialog starts loading, so the completion of the first page is not
    // missed.
    browserEvents_.Connect(browser_.Get(), DIID_DWebBrowserEvents2, sink_.Get());
    return true;
}

// Also runs on a half-built browser, hence the null checks. Events are cut first, so that closing
// the control does not call back into the dialog.
void CDHtmlDialog::DestroyBrowser() {
    documentEvents_.Disconnect();
    browserEvents_.Disconnect();
    if (sink_) sink_->Detach();
    sink_.Reset();
    browser_.Reset();
    if (inPlaceObject_) inPlaceObject_->InPlaceDeactivate();
    inPlaceObject_.Reset();
    if (oleObject_) {
        oleObject_->Close(OLECLOSE_NOSAVE);
        // Makes the control give up its reference to the site before the site loses its window.
        oleObject_->SetClientSite(nullptr);
    }
    oleObject_.Reset();
    if (site_) site_->Detach();
    site_.Reset();
    // Must come last: the interfaces above have to be released while OLE is still running on the
    // thread.
    ole_.reset();
}

void CDHtmlDialog::ResizeBrowser() {
    // WM_SIZE can arrive before the browser exists or after it is gone.
    if (!inPlaceObject_ || !window_) return;
    RECT client{};
    ::GetClientRect(window_, &client);
    inPlaceObject_->SetObjectRects(&client, &client);
}

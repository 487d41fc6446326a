#pragma once
// The class library's HTML dialog: a modal dialog whose client area is the system's web
// browser control, showing pages of the resource library through the res: protocol. Clicks in
// the page reach the derived class by element ID.
//
// The browser is an extra: when it cannot be created or cannot show the page, the window still
// opens, sizes, moves and closes as any dialog, and nobody is told.
#include <windows.h>
#include <exdisp.h>
#include <memory>
#include <string>

#include "framework/BrowserSite.h"
#include "framework/ComInitialization.h"
#include "framework/Dialog.h"
#include "framework/EventConnection.h"
#include "framework/HtmlEventSink.h"
#include "framework/UniqueResource.h"

class CDHtmlDialog : public CDialog, private HtmlEventTarget {
public:
    // Without a parent the owner is the thread's window in front (the last active popup of the
    // active window), as the class library picks it.
    CDHtmlDialog(UINT templateId, UINT htmlResourceId, HWND parent = nullptr);
    ~CDHtmlDialog() override;

    // DOCHOSTUIFLAG_ values the browser gets from GetHostInfo.
    void SetHostFlags(DWORD flags);
    DWORD GetHostFlags() const { return hostFlags_; }

    // Shows the named HTML resource of the framework's resource library. FALSE when there is
    // no browser or the library's file name is unknown; what the page then shows is the
    // browser's business.
    BOOL LoadFromResource(const std::wstring& resourceName);
    // res://<full file name of module>/<resourceName>, or empty when the module has no file name.
    static std::wstring ResourceUrl(HMODULE module, const std::wstring& resourceName);

    // The address the browser shows or is loading; empty while there is no browser.
    std::wstring GetCurrentUrl() const;

    // The browser control's window inside the dialog, or null while there is none.
    HWND GetBrowserWindow() const;

protected:
    // Creates the browser over the whole client area and loads the default HTML resource.
    BOOL OnInitDialog() override;
    // Keeps the browser the size of the client area and closes it with the window; a derived
    // class hands the messages it does not handle to this one.
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // A click on an element of the page, innermost element first; S_FALSE for IDs the dialog
    // does not handle.
    HRESULT OnElementClick(const std::wstring& id) override;

    // The sink the browser's and the document's events are advised to, while there is a browser.
    IDispatch* GetEventSink() const;

    // Centres the window over its owner, or over the work area when it has none, keeping it on
    // the work area.
    void CenterWindow();

private:
    void OnDocumentComplete(IDispatch* frame) override;
    bool CreateBrowser();
    void DestroyBrowser();
    void ResizeBrowser();

    UINT htmlResourceId_;
    DWORD hostFlags_ = 0;
    std::unique_ptr<ComInitialization> ole_;
    UniqueComPointer<BrowserSite> site_;
    UniqueComPointer<HtmlEventSink> sink_;
    UniqueComPointer<IOleObject> oleObject_;
    UniqueComPointer<IOleInPlaceObject> inPlaceObject_;
    UniqueComPointer<IWebBrowser2> browser_;
    EventConnection browserEvents_;
    EventConnection documentEvents_;
};

#pragma once
// The HTML information window: one page of the resource library (for example the system
// requirements) in a resizable window the size of the page that opened it, centred over it,
// with the product's icon, a minimum size and the page's own OK and Cancel buttons. It closes
// by itself when that page ends while it is open.
#include <windows.h>
#include <string>

#include "framework/DHtmlDialog.h"
#include "framework/UniqueResource.h"

class CHtmlDlg : public CDHtmlDialog {
public:
    // Template 112, default HTML resource 113, icon 128 of the resource library.
    CHtmlDlg();
    ~CHtmlDlg() override;

    std::wstring m_strPage;     // HTML resource name to show
    std::wstring m_strCaption;  // window caption
    RECT m_rcWindow{};          // window rectangle (the calling page's client rectangle)

    // Smallest size the user can give the window.
    static constexpr LONG kMinTrackWidth = 793;
    static constexpr LONG kMinTrackHeight = 586;

protected:
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    BOOL OnInitDialog() override;
    HRESULT OnElementClick(const std::wstring& id) override;

private:
    void OnGetMinMaxInfo(MINMAXINFO* info, WPARAM wParam, LPARAM lParam);
    HRESULT OnButtonOK();
    HRESULT OnButtonCancel();
    // The window closes (IDCANCEL) when the page that owns it ends while it is open.
    static LRESULT CALLBACK WatchOwner(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
    void StartWatchingOwner();
    void StopWatchingOwner();
    void CloseWithOwner();

    UniqueIcon m_hIcon;
    HWND watchedOwner_ = nullptr;
};

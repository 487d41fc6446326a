/*
 * Fills a dialog with one HTML resource and ties its life to the window that owns it. The page
 * name, caption and rectangle must be set before the dialog opens, because OnInitDialog reads them
 * once. Its last step subclasses the owner, and from then on the owner's hiding or destruction
 * ends the dialog with IDCANCEL. watchedOwner_ is non-null just while that subclass is installed.
 */
#include "controls/HtmlDlg.h"

#include <commctrl.h>
#include <mshtmhst.h>

#include "framework/WinApp.h"

namespace {
constexpr UINT kTemplateId = 112;
constexpr UINT kDefaultHtmlId = 113;
constexpr UINT kIconId = 128;
constexpr UINT_PTR kOwnerWatchId = 0x48544D4C;  // one watch per window: "HTML"

// The page that opened the window ends (the installation finished, the page was cancelled):
// ending a dialog hides it, and a page that goes may not leave the window behind, or the
// page's own loop could never finish.
bool OwnerIsEnding(UINT message, LPARAM lParam) {
    if (message == WM_DESTROY) return true;
    if (message != WM_WINDOWPOSCHANGED) return false;
    const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
    // Moving or resizing the owner sends the same message without this flag, so the dialog stays
    // open then.
    return position && (position->flags & SWP_HIDEWINDOW);
}
}  // namespace

CHtmlDlg::CHtmlDlg()
    : CDHtmlDialog(kTemplateId, kDefaultHtmlId),
      m_hIcon(static_cast<HICON>(
          LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))) {}

// The subclass holds a raw pointer to this object, so it must be gone before the object is.
CHtmlDlg::~CHtmlDlg() { StopWatchingOwner(); }

LRESULT CALLBACK CHtmlDlg::WatchOwner(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    // The owner still gets the message afterwards; self is not used again once the dialog has been
    // told to close.
    if (OwnerIsEnding(message, lParam)) reinterpret_cast<CHtmlDlg*>(self)->CloseWithOwner();
    return DefSubclassProc(owner, message, wParam, lParam);
}

void CHtmlDlg::StartWatchingOwner() {
    HWND owner = GetWindow(window_, GW_OWNER);
    if (owner && SetWindowSubclass(owner, WatchOwner, kOwnerWatchId, reinterpret_cast<DWORD_PTR>(this))) watchedOwner_ = owner;
}

void CHtmlDlg::StopWatchingOwner() {
    // Closing with the owner, WM_DESTROY and the destructor can all arrive here for one dialog;
    // after the first, the null handle makes the call do nothing.
    if (!watchedOwner_) return;
    RemoveWindowSubclass(watchedOwner_, WatchOwner, kOwnerWatchId);
    watchedOwner_ = nullptr;
}

void CHtmlDlg::CloseWithOwner() {
    // Unhooked first, so that an owner that hides and is then destroyed ends the dialog once, not
    // twice.
    StopWatchingOwner();
    EndDialog(IDCANCEL);
}

INT_PTR CHtmlDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam), wParam, lParam);
        handled = true;
        return SetMessageResult(0);
    case WM_DESTROY:
        StopWatchingOwner();
        return CDHtmlDialog::OnMessage(message, wParam, lParam, handled);
    default: return CDHtmlDialog::OnMessage(message, wParam, lParam, handled);
    }
}

BOOL CHtmlDlg::OnInitDialog() {
    SetHostFlags(DOCHOSTUIFLAG_FLAT_SCROLLBAR);
    CDHtmlDialog::OnInitDialog();
    // A missing icon leaves the system's default one.
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon.Get()));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon.Get()));
    LoadFromResource(m_strPage);
    SetWindowText(m_strCaption);
    // Just the size of m_rcWindow lasts, since CenterWindow then chooses the position: left 100
    // and right 900 give a width of 800.
    MoveWindow(window_, m_rcWindow.left, m_rcWindow.top, m_rcWindow.right - m_rcWindow.left,
               m_rcWindow.bottom - m_rcWindow.top, TRUE);
    CenterWindow();
    StartWatchingOwner();
    return TRUE;
}

HRESULT CHtmlDlg::OnElementClick(const std::wstring& id) {
    struct Entry {
        const wchar_t* elementId;
        HRESULT (CHtmlDlg::*handler)();
    };
    static const Entry kClicks[] = {
        {L"ButtonOK", &CHtmlDlg::OnButtonOK},
        {L"ButtonCancel", &CHtmlDlg::OnButtonCancel},
    };
    for (const Entry& entry : kClicks) {
        // Ids must match exactly, including case; a click on another element goes to the base
        // class.
        if (id == entry.elementId) return (this->*entry.handler)();
    }
    return CDHtmlDialog::OnElementClick(id);
}

// The system fills in its limits first; only the smallest tracking size is ours.
void CHtmlDlg::OnGetMinMaxInfo(MINMAXINFO* info, WPARAM wParam, LPARAM lParam) {
    DefWindowProcW(window_, WM_GETMINMAXINFO, wParam, lParam);
    if (!info) return;
    info->ptMinTrackSize.x = kMinTrackWidth;
    info->ptMinTrackSize.y = kMinTrackHeight;
}

HRESULT CHtmlDlg::OnButtonOK() {
    OnOK();
    return S_OK;
}

HRESULT CHtmlDlg::OnButtonCancel() {
    OnCancel();
    return S_OK;
}

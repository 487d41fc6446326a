#include "HtmlDlg.h"

#include <mshtmhst.h>

#include "WinApp.h"

namespace {
constexpr UINT kTemplateId = 112;
constexpr UINT kDefaultHtmlId = 113;
constexpr UINT kIconId = 128;
}  // namespace

CHtmlDlg::CHtmlDlg()
    : CDHtmlDialog(kTemplateId, kDefaultHtmlId),
      m_hIcon(static_cast<HICON>(
          LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))) {}

CHtmlDlg::~CHtmlDlg() = default;

INT_PTR CHtmlDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam), wParam, lParam);
        handled = true;
        return SetMessageResult(0);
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
    SetWindowTextW(window_, m_strCaption.c_str());
    MoveWindow(window_, m_rcWindow.left, m_rcWindow.top, m_rcWindow.right - m_rcWindow.left,
               m_rcWindow.bottom - m_rcWindow.top, TRUE);
    CenterWindow();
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

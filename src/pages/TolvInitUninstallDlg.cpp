/*
 * Prepares the wait window and draws its icon by hand while it is minimised. The creator has to
 * set m_hIcon and openedEvent before the window is made, because OnInitDialog() uses both.
 */
#include "pages/TolvInitUninstallDlg.h"

CTolvInitUninstallDlg::CTolvInitUninstallDlg() : CDialog(IDD_INIT_UNINSTALL) {}

CTolvInitUninstallDlg::~CTolvInitUninstallDlg() = default;

BOOL CTolvInitUninstallDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    // Signalled last, when the window handle and icons are in place; a null event is simply
    // skipped.
    if (openedEvent) SetEvent(openedEvent);
    return TRUE;
}

INT_PTR CTolvInitUninstallDlg::OnMessage(UINT message, WPARAM, LPARAM, bool& handled) {
    handled = true;
    switch (message) {
    case WM_PAINT:
        if (IsIconic(window_)) {
            OnPaint();
            return TRUE;
        }
        handled = false;
        return FALSE;
    case WM_QUERYDRAGICON: return reinterpret_cast<INT_PTR>(m_hIcon);
    default: handled = false; return FALSE;
    }
}

void CTolvInitUninstallDlg::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    SendMessageW(window_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(window_, &client);
    // Centres the icon: a client 100 wide and an icon 32 wide give (100 - 32 + 1) / 2 = 34.
    int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
    EndPaint(window_, &paint);
}

#pragma once
// The small wait window shown while the product is removed. No buttons, no input: the removal
// closes it with WM_CLOSE from the main thread.
#include "framework/Dialog.h"

constexpr UINT IDD_INIT_UNINSTALL = 115;
constexpr UINT IDR_MAINFRAME = 128;

class CTolvInitUninstallDlg : public CDialog {
public:
    CTolvInitUninstallDlg();
    ~CTolvInitUninstallDlg() override;

    HICON m_hIcon = nullptr;  // loaded by the creator

    // Signalled once the window exists (or could not be made), so the window can always be
    // closed; owned by the creator.
    HANDLE openedEvent = nullptr;

protected:
    BOOL OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void OnPaint();
};

/*
 * Declares a page that keeps only its controls, its icon and a first-paint flag; the chosen option
 * itself is global state, so it outlives the page.
 */
#pragma once
// The first page of the maintenance wizard: change the components, install again, or remove.
#include "controls/LabelEx.h"
#include "controls/SoftBitmapButton.h"
#include "framework/UniqueResource.h"
#include "kits/BitmapDialog.h"
#include "kits/ShadeButtonST.h"

class CTolvWelcomeMaintDlg : public CBitmapDialog {
public:
    CTolvWelcomeMaintDlg();
    ~CTolvWelcomeMaintDlg() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool OnCommand(UINT id, UINT code) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT controlType) override;

private:
    void Choose(int choice);
    void ShowChoice();
    void OnNext();
    void LoadInstalledChoices();

    // Owned by the page and lent to the window in OnInitDialog.
    UniqueIcon smallIcon_;
    CShadeButtonST changeButton_;
    CShadeButtonST reinstallButton_;
    CShadeButtonST removeButton_;
    // 1 until the first WM_PAINT, which brings the window to the front and redraws the three
    // options once.
    int firstPaint_ = 1;
    CLabelEx text1032_;
    CSoftBitmapButton backButton_;
    CSoftBitmapButton nextButton_;
    CSoftBitmapButton cancelButton_;
};

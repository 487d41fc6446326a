#pragma once
// The licence agreement (License.rtf beside the program) with accept and decline options; its
// Install is the last step before the progress page.
#include "controls/AgreementView.h"
#include "controls/LabelEx.h"
#include "controls/SoftBitmapButton.h"
#include "framework/UniqueResource.h"
#include "kits/BitmapDialog.h"
#include "kits/DIBitmap.h"
#include "kits/ShadeButtonST.h"

class CTolvLicenseDlg : public CBitmapDialog {
public:
    CTolvLicenseDlg();
    ~CTolvLicenseDlg() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool OnCommand(UINT id, UINT code) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT controlType) override;

private:
    void ShowBackdrop();
    void LoadAgreement();
    void ShowChoice();
    void OnInstall();

    CShadeButtonST acceptButton_;
    CShadeButtonST declineButton_;
    UniqueIcon smallIcon_;
    int firstPaint_ = 1;
    CLabelEx text1032_;
    CSoftBitmapButton backButton_;
    CSoftBitmapButton installButton_;
    CSoftBitmapButton cancelButton_;
    CLabelEx requirementLink_;
    CAgreementView agreement_;
    CDIBitmap backdrop_;  // the page's picture, prepared at the size of the control that shows it
};

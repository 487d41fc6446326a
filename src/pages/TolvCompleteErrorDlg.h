#pragma once
// The page that closes a wizard run that did not end in a finished installation.
#include "controls/LabelEx.h"
#include "controls/SoftBitmapButton.h"
#include "framework/UniqueResource.h"
#include "kits/BitmapDialog.h"

class CTolvCompleteErrorDlg : public CBitmapDialog {
public:
    CTolvCompleteErrorDlg();
    ~CTolvCompleteErrorDlg() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT controlType) override;

private:
    void ShowWhatIsInstalled();

    CSoftBitmapButton finishButton_;
    CLabelEx text1032_;
    UniqueIcon smallIcon_;
};

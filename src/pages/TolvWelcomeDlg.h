#pragma once
// The first page of the install wizard: express install with the licence tick, or on to the
// component page; the destination can be edited in place or browsed for.
#include <string>

#include "controls/LabelEx.h"
#include "controls/LabelPath.h"
#include "controls/PathEdit.h"
#include "controls/SoftBitmapButton.h"
#include "framework/UniqueResource.h"
#include "kits/BitmapDialog.h"
#include "kits/ButtonST.h"
#include "kits/ShadeButtonST.h"
#include "pages/DestinationField.h"

class CTolvWelcomeDlg : public CBitmapDialog {
public:
    CTolvWelcomeDlg();
    ~CTolvWelcomeDlg() override;

    // 1 when TargetDir is acceptable; 0 after telling the user why not.
    int CheckTargetDir();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool OnCommand(UINT id, UINT code) override;

private:
    void OnFirstPaint();
    void OnCustom();
    void OnNext();
    void OnInstallNow();
    void OnShowLicense();

    UniqueIcon smallIcon_;
    int firstPaint_ = 1;
    CButtonST licenceTick_;
    CShadeButtonST shadeButton_;
    CSoftBitmapButton customButton_;
    CSoftBitmapButton installNowButton_;
    CSoftBitmapButton browseButton_;
    CSoftBitmapButton cancelButton_;
    std::wstring pathText_;
    CPathEdit pathEdit_;
    CLabelEx text1032_;
    CLabelEx text1031_;
    CLabelEx requirementLink_;
    CLabelEx text1039_;
    CLabelEx licenceLink_;
    CLabelPath pathLabel_;
    CLabelEx text1042_;
    CDestinationField destination_;
};

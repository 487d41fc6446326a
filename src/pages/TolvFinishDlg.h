#pragma once
// The last page after a successful installation: the workspace choice (fresh installation)
// and Finish, which runs the settings tool and records the choice in the installed Setup.ini.
#include "controls/LabelEx.h"
#include "controls/SoftBitmapButton.h"
#include "controls/XResizingDialog.h"
#include "framework/UniqueResource.h"
#include "kits/ButtonST.h"

#include <vector>

// What the chain does once the page has closed.
enum class FinishNextStep { None, RemoveProduct };

class CTolvFinishDlg : public CXResizingDialog {
public:
    CTolvFinishDlg();
    ~CTolvFinishDlg() override;

    // RemoveProduct when Finish was pressed with the removal chosen: the chain runs it, so the
    // page never reaches up into the run modes.
    FinishNextStep NextStep() const { return nextStep_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool OnCommand(UINT id, UINT code) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT controlType) override;

private:
    void OnFirstPaint();
    void RememberFinishButtonMargins();
    void RememberPlaces();
    void OnResized();
    void ShowWorkspaceChoice();
    void OnChooseWorkspace(int classic);
    void ShowPicture(UINT bitmapId);
    void OnFinish();
    void RunSettingsStepOnce();

    CButtonST workspaceModern_;
    CButtonST workspaceClassic_;
    UniqueIcon smallIcon_;
    int firstPaint_ = 1;
    CLabelEx text1032_;
    CSoftBitmapButton finishButton_;
    UniqueFont boldFont_;
    bool settingsStepDone_ = false;
    FinishNextStep nextStep_ = FinishNextStep::None;
    SIZE finishMargins_{0, 0};  // the Finish button's left and top, from the client's right and bottom
    // Where the other controls stood in the client area the page was made with.
    struct Place {
        HWND control;
        POINT created;
    };
    std::vector<Place> places_;
    SIZE createdClient_{0, 0};
};

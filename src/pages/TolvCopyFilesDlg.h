#pragma once
// The page on screen while the installation runs: it starts the worker, moves the bar on the
// worker's messages, shows a slideshow and ends with 1 (installed) or 2 (failed). The user
// cannot cancel it.
#include "controls/GradientProgressCtrl.h"
#include "controls/LabelEx.h"
#include "controls/SoftBitmapButton.h"
#include "framework/UniqueResource.h"
#include "config/InstallRequest.h"
#include "kits/BitmapDialog.h"
#include "pages/ProgressPageSink.h"

class CInstallThread;

class CTolvCopyFilesDlg : public CBitmapDialog {
public:
    CTolvCopyFilesDlg();
    ~CTolvCopyFilesDlg() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool OnCommand(UINT id, UINT code) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT controlType) override;
    // Enter, Escape, the Cancel button and the close box do nothing while it installs.
    void OnOK() override;
    void OnCancel() override;

private:
    void PrepareBar();
    void StartWorker();
    void OnStepDone();
    void OnInstallEnded(bool succeeded);
    void OnTimer(UINT_PTR timerId);

    UniqueIcon smallIcon_;
    CLabelEx requirementLink_;
    CLabelEx text1039_;
    CSoftBitmapButton cancelButton_;
    int stepTotal_ = 0;
    int position_ = 0;
    CInstallThread* worker_ = nullptr;  // deletes itself when its loop ends
    int slideIndex_ = 1;
    CLabelEx text1032_;
    CLabelEx text1033_;
    CGradientProgressCtrl progressBar_;
    bool ended_ = false;
    InstallRequest request_;           // what the worker installs
    CProgressPageSink sink_{nullptr};  // the worker's reports to this page
};

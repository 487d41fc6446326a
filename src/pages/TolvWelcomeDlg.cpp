#include "TolvWelcomeDlg.h"

#include "DeviceContexts.h"
#include "GlobalUtils.h"
#include "PageIds.h"
#include "PageSupport.h"
#include "SetupConfig.h"
#include "TargetDirCheck.h"
#include "FolderBrowser.h"
#include "WinApp.h"
#include "WizardState.h"

CTolvWelcomeDlg::CTolvWelcomeDlg() : CBitmapDialog(IDD_WELCOME), smallIcon_(LoadPageIcon(IDI_APPLICATION_ICON)) {}

CTolvWelcomeDlg::~CTolvWelcomeDlg() = default;

void CTolvWelcomeDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_LICENSE_TICK, licenceTick_);
    DDX_Control(dx, IDC_SHADE, shadeButton_);
    DDX_Control(dx, IDCANCEL, cancelButton_);
    DDX_Control(dx, IDC_WELCOME_PATH_EDIT, pathEdit_);
    DDX_Control(dx, IDC_TEXT_1032, text1032_);
    DDX_Control(dx, IDC_TEXT_1031, text1031_);
    DDX_Control(dx, IDC_REQUIREMENT, requirementLink_);
    DDX_Control(dx, IDC_TEXT_1039, text1039_);
    DDX_Control(dx, IDC_LICENSE_LINK, licenceLink_);
    DDX_Control(dx, IDC_WELCOME_PATH_LABEL, pathLabel_);
    DDX_Control(dx, IDC_TEXT_1042, text1042_);
    DDX_Text(dx, IDC_WELCOME_PATH_EDIT, pathText_);
}

BOOL CTolvWelcomeDlg::OnInitDialog() {
    CBitmapDialog::OnInitDialog();
    SetSmallIcon(window_, smallIcon_.Get());
    SetBackground(IDB_WELCOME, Stretch);
    browseButton_.SubclassDlgItem(IDC_WELCOME_BROWSE, window_);
    customButton_.SubclassDlgItem(IDC_CUSTOM, window_);
    installNowButton_.SubclassDlgItem(IDC_INSTALL_NOW, window_);
    customButton_.LoadBitmaps(150, 151, 152, 0);
    installNowButton_.LoadBitmaps(153, 154, 155, 0);
    browseButton_.LoadBitmaps(157, 158, 159, 0);
    cancelButton_.LoadBitmaps(160, 161, 162, 0);
    for (CSoftBitmapButton* button : {&customButton_, &installNowButton_, &browseButton_, &cancelButton_})
        button->SizeToContent();

    pathText_ = TargetDir;
    UpdateData(FALSE);

    MakeLinkLabel(requirementLink_, RGB(0, 0, 0));
    text1042_.SetTextColor(RGB(0, 0, 0));
    text1039_.SetTextColor(RGB(0, 0, 0));
    MakeLinkLabel(licenceLink_, RGB(0, 0, 0));
    licenceLink_.SetUnderline(TRUE);
    licenceLink_.SetUnderlineColor(RGB(125, 125, 125));
    text1031_.SetTextColor(TextColour);
    text1032_.SetTextColor(TextColour);

    pathEdit_.ShowWindow(SW_HIDE);
    pathLabel_.SetTextColor(TextColour);
    pathLabel_.SetWindowText(TargetDir);
    ShowAcceptance();
    MakeTopmost(window_);
    return TRUE;
}

INT_PTR CTolvWelcomeDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
    case WM_PAINT:
        if (firstPaint_ == 1) {
            firstPaint_ = 0;
            OnFirstPaint();
        }
        break;  // the base paints the picture
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam))) {
            handled = true;
            return TRUE;
        }
        break;
    default: break;
    }
    return CBitmapDialog::OnMessage(message, wParam, lParam, handled);
}

bool CTolvWelcomeDlg::OnCommand(UINT id) {
    switch (id) {
    case IDCANCEL: CDialog::OnCancel(); return true;
    case IDC_CUSTOM: OnCustom(); return true;
    case IDC_NEXT: OnNext(); return true;
    case IDC_INSTALL_NOW: OnInstallNow(); return true;
    case IDC_WELCOME_BROWSE: OnBrowse(); return true;
    case IDC_WELCOME_PATH_LABEL: OnEditPath(); return true;
    case IDC_REQUIREMENT: ShowRequirementsWindow(window_, requirementLink_.GetSafeHwnd()); return true;
    case IDC_SHOW_LICENSE: OnShowLicense(); return true;
    case IDC_LICENSE_TICK: OnToggleAcceptance(); return true;
    default: return false;
    }
}

void CTolvWelcomeDlg::OnFirstPaint() {
    ShowAcceptance();
    licenceTick_.RedrawTransparent();
}

void CTolvWelcomeDlg::ShowAcceptance() {
    licenceTick_.SetButtonIcon(LoadPageIcon(LicenceAccepted == 1 ? IDI_TICKED : IDI_UNTICKED));
}

void CTolvWelcomeDlg::OnToggleAcceptance() {
    LicenceAccepted = LicenceAccepted == 1 ? 0 : 1;
    ShowAcceptance();
}

void CTolvWelcomeDlg::EnterPathEditing() {
    pathLabel_.ShowWindow(SW_HIDE);
    pathEdit_.ShowWindow(SW_SHOW);
    SetFocus(pathEdit_.GetSafeHwnd());
    int length = GetWindowTextLengthW(pathEdit_.GetSafeHwnd());
    pathEdit_.SetSel(length, length);
    pathEdit_.ScrollCaret();
}

void CTolvWelcomeDlg::TakePath() {
    UpdateData(TRUE);
    pathText_ = TrimPathText(pathText_);
    TargetDir = pathText_;
}

int CTolvWelcomeDlg::CheckTargetDir() {
    TargetDirVerdict verdict = CheckTargetDirRules(TargetDir, Texts::InvalidPathCharactersWelcome);
    if (verdict.rewritten) {
        pathText_ = TargetDir;
        UpdateData(FALSE);
    }
    if (verdict.accepted) return 1;
    AfxMessageBox(ResolveText(*verdict.rejection).c_str(), MB_OK);
    return 0;
}

void CTolvWelcomeDlg::OnCustom() {
    TakePath();
    if (CheckTargetDir())
        EndDialog(IDC_CUSTOM);
    else
        EnterPathEditing();
}

// A template button with this ID takes the path as it is.
void CTolvWelcomeDlg::OnNext() {
    TakePath();
    EndDialog(IDC_NEXT);
}

void CTolvWelcomeDlg::OnShowLicense() {
    TakePath();
    if (CheckTargetDir()) {
        LicenceOpenedFromFeature = 0;
        EndDialog(IDC_SHOW_LICENSE);
    } else {
        EnterPathEditing();
    }
}

void CTolvWelcomeDlg::OnInstallNow() {
    UpdateData(TRUE);
    if (LicenceAccepted == 0) {
        AfxMessageBox(ResolveText(Texts::LicenceNotAccepted).c_str(), MB_OK);
        return;
    }
    TakePath();
    if (!CheckTargetDir()) {
        EnterPathEditing();
        return;
    }
    if (!ConfirmDestinationBeforeInstall(window_)) return;
    CGlobalUtils::WriteSetupRegistryKey();
    EndDialog(IDC_INSTALL_NOW);
}

void CTolvWelcomeDlg::OnEditPath() {
    UpdateData(TRUE);
    pathText_ = TrimTrailingWhitespace(pathText_);
    TargetDir = pathText_;
    EnterPathEditing();
}

void CTolvWelcomeDlg::OnBrowse() {
    UpdateData(TRUE);
    if (!BrowseForDestination(window_, pathText_)) return;
    UpdateData(FALSE);
    EnterPathEditing();
}

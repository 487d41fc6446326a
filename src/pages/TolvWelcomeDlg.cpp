/*
 * Drives the wizard's opening page: OnInitDialog dresses the controls once they are attached, and
 * OnCommand sends each click to a handler that either ends the dialog or keeps it open. The ID
 * given to EndDialog tells the caller which way the user went on. Work on the destination path
 * goes through destination_, which is built on the page's own edit, label and text, while
 * TargetDir and LicenceAccepted are shared with code outside the page.
 */
#include "pages/TolvWelcomeDlg.h"

#include "config/SetupConfig.h"
#include "framework/DeviceContexts.h"
#include "framework/StartupClock.h"
#include "framework/WinApp.h"
#include "pages/PageIds.h"
#include "pages/PageSupport.h"
#include "pages/WizardState.h"

// destination_ is declared after pathEdit_, pathLabel_ and pathText_ in the class, so these are
// already constructed when it receives them; keep that member order.
CTolvWelcomeDlg::CTolvWelcomeDlg()
    : CBitmapDialog(IDD_WELCOME),
      smallIcon_(LoadPageIcon(IDI_APPLICATION_ICON)),
      destination_(*this, pathEdit_, pathLabel_, pathText_, Texts::InvalidPathCharactersWelcome) {}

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
    StartupClock::PhaseDone(L"controls attached");
    SetBackground(IDB_WELCOME, Stretch);
    // These three are not in DoDataExchange, so they must be attached here, before LoadFaces and
    // SizeToContent work on them.
    browseButton_.SubclassDlgItem(IDC_WELCOME_BROWSE, window_);
    customButton_.SubclassDlgItem(IDC_CUSTOM, window_);
    installNowButton_.SubclassDlgItem(IDC_INSTALL_NOW, window_);
    LoadFaces(customButton_, Faces::Customize);
    LoadFaces(installNowButton_, Faces::Install.WithoutDisabled());
    LoadFaces(browseButton_, Faces::Browse);
    LoadFaces(cancelButton_, Faces::ProgressCancel.WithoutDisabled());
    StartupClock::PhaseDone(L"pictures");
    for (CSoftBitmapButton* button : {&customButton_, &installNowButton_, &browseButton_, &cancelButton_})
        button->SizeToContent();

    // UpdateData(FALSE) carries pathText_ into the edit control, so the member has to hold
    // TargetDir first.
    pathText_ = TargetDir;
    UpdateData(FALSE);

    MakeLinkLabel(requirementLink_, RGB(0, 0, 0));
    text1042_.SetTextColor(RGB(0, 0, 0));
    // The tick has no room for its caption: this text is it, with the tick's mnemonic letter.
    text1042_.SetCaptionOfPrevious(TRUE);
    text1039_.SetTextColor(RGB(0, 0, 0));
    MakeLinkLabel(licenceLink_, RGB(0, 0, 0));
    licenceLink_.SetUnderline(TRUE);
    licenceLink_.SetUnderlineColor(RGB(125, 125, 125));
    text1031_.SetTextColor(TextColour);
    text1032_.SetTextColor(TextColour);

    // The page opens with the path shown by the label and the edit hidden; a click on the label
    // starts editing through destination_.
    pathEdit_.ShowWindow(SW_HIDE);
    pathLabel_.SetTextColor(TextColour);
    pathLabel_.SetWindowText(TargetDir);
    ShowLicenceAcceptance(licenceTick_);
    SetDefaultButton(IDC_INSTALL_NOW);
    MakeTopmost(window_);
    return TRUE;
}

INT_PTR CTolvWelcomeDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // The page paints nothing itself: the base draws the picture.
    if (message == WM_PAINT && firstPaint_ == 1) {
        // Cleared before the call, so a paint that arrives while OnFirstPaint is still running
        // does not start it again.
        firstPaint_ = 0;
        OnFirstPaint();
    }
    return CBitmapDialog::OnMessage(message, wParam, lParam, handled);
}

bool CTolvWelcomeDlg::OnCommand(UINT id, UINT code) {
    if (!IsClick(code)) return false;
    switch (id) {
    case IDCANCEL: CDialog::OnCancel(); return true;
    case IDC_CUSTOM: OnCustom(); return true;
    case IDC_NEXT: OnNext(); return true;
    case IDC_INSTALL_NOW: OnInstallNow(); return true;
    case IDC_WELCOME_BROWSE: destination_.Browse(); return true;
    case IDC_WELCOME_PATH_LABEL: destination_.EditPath(true); return true;
    case IDC_REQUIREMENT: ShowRequirementsWindow(window_, requirementLink_.GetSafeHwnd()); return true;
    case IDC_SHOW_LICENSE: OnShowLicense(); return true;
    case IDC_LICENSE_TICK: ToggleLicenceAcceptance(licenceTick_); return true;
    default: return false;
    }
}

void CTolvWelcomeDlg::OnFirstPaint() {
    ShowLicenceAcceptance(licenceTick_);
    licenceTick_.RedrawTransparent();
}

int CTolvWelcomeDlg::CheckTargetDir() { return destination_.CheckTargetDir(); }

// TakePath comes before the check, so that the check judges the path as the user left it. On 0 the
// page stays open and goes into editing, ready for a correction.
void CTolvWelcomeDlg::OnCustom() {
    destination_.TakePath();
    if (CheckTargetDir())
        EndDialog(IDC_CUSTOM);
    else
        destination_.EnterEditing();
}

// A template button with this ID takes the path as it is.
void CTolvWelcomeDlg::OnNext() {
    destination_.TakePath();
    EndDialog(IDC_NEXT);
}

void CTolvWelcomeDlg::OnShowLicense() {
    destination_.TakePath();
    if (CheckTargetDir()) {
        // Recorded only once the path has passed, just before the page closes; the licence page's
        // Back relies on it to return here.
        LicenceOpenedFromFeature = kLicenceOpenedFromWelcome;
        EndDialog(IDC_SHOW_LICENSE);
    } else {
        destination_.EnterEditing();
    }
}

// The conditions run in a fixed order: licence, path, confirmation. With LicenceAccepted at 0 the
// user gets the message and the path is not even checked. A rejected path opens the editor, while
// a declined confirmation just leaves the page as it is.
void CTolvWelcomeDlg::OnInstallNow() {
    UpdateData(TRUE);
    if (LicenceAccepted == 0) {
        AfxMessageBox(window_, ResolveText(Texts::LicenceNotAccepted).c_str(), MB_OK);
        return;
    }
    destination_.TakePath();
    if (!CheckTargetDir()) {
        destination_.EnterEditing();
        return;
    }
    if (!ConfirmDestinationBeforeInstall(window_)) return;
    EndDialog(IDC_INSTALL_NOW);
}

/*
 * Lets the user of an installed product change it, install it again or remove it. The choice lives
 * in the shared MaintenanceChoice rather than in the page: a click stores it, ShowChoice paints
 * the three options from it, and OnNext acts on it. The dialog ends with IDC_NEXT to go on or
 * IDCANCEL to stop, and for the first two choices the settings of the last installation are read
 * back for what follows.
 */
#include "pages/TolvWelcomeMaintDlg.h"

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "framework/MessageBoxLog.h"
#include "framework/StartupClock.h"
#include "framework/StringTools.h"
#include "pages/PageIds.h"
#include "pages/PageSupport.h"
#include "texts/LocalizedText.h"

CTolvWelcomeMaintDlg::CTolvWelcomeMaintDlg()
    : CBitmapDialog(IDD_WELCOME_MAINT), smallIcon_(LoadPageIcon(IDI_APPLICATION_ICON)) {}

CTolvWelcomeMaintDlg::~CTolvWelcomeMaintDlg() = default;

void CTolvWelcomeMaintDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_CHANGE, changeButton_);
    DDX_Control(dx, IDC_REINSTALL, reinstallButton_);
    DDX_Control(dx, IDC_REMOVE, removeButton_);
    DDX_Control(dx, IDC_TEXT_1032, text1032_);
    DDX_Control(dx, IDC_BACK, backButton_);
    DDX_Control(dx, IDC_NEXT, nextButton_);
    DDX_Control(dx, IDCANCEL, cancelButton_);
}

BOOL CTolvWelcomeMaintDlg::OnInitDialog() {
    CBitmapDialog::OnInitDialog();
    SetSmallIcon(window_, smallIcon_.Get());
    StartupClock::PhaseDone(L"controls attached");
    SetBackground(IDB_MAINTENANCE, Stretch);
    text1032_.SetTextColor(TextColour);
    LoadFaces(backButton_, Faces::Back);
    LoadFaces(nextButton_, Faces::Next);
    LoadFaces(cancelButton_, Faces::Cancel);
    StartupClock::PhaseDone(L"pictures");
    for (CSoftBitmapButton* button : {&backButton_, &nextButton_, &cancelButton_}) button->SizeToContent();
    // Each option's template line below it says what the option does.
    for (CShadeButtonST* option : {&changeButton_, &reinstallButton_, &removeButton_})
        option->SetAccessibleKind(CAccessibleControl::OptionButton, ::GetWindow(option->GetSafeHwnd(), GW_HWNDNEXT));
    // Shows the value MaintenanceChoice already has, so a choice made before the page opened
    // appears as chosen.
    ShowChoice();
    for (CShadeButtonST* option : {&changeButton_, &reinstallButton_, &removeButton_})
        SetOptionTextColour(*option, TextColour);
    SetDefaultButton(IDC_NEXT);
    MakeTopmost(window_);
    return TRUE;
}

// Exactly the option of MaintenanceChoice shows as chosen; another value leaves the icons unset.
void CTolvWelcomeMaintDlg::ShowChoice() {
    // The range test needs kMaintenanceChange to be the lowest and kMaintenanceRemove the highest
    // of the three values. Inside the range each button is set, chosen or not, so the earlier
    // choice loses its mark.
    if (MaintenanceChoice < kMaintenanceChange || MaintenanceChoice > kMaintenanceRemove) return;
    ShowChosen(changeButton_, MaintenanceChoice == kMaintenanceChange);
    ShowChosen(reinstallButton_, MaintenanceChoice == kMaintenanceInstallAgain);
    ShowChosen(removeButton_, MaintenanceChoice == kMaintenanceRemove);
}

INT_PTR CTolvWelcomeMaintDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // The page paints nothing itself: the base draws the picture.
    if (message == WM_PAINT && firstPaint_ == 1) {
        // Cleared first, because the calls below can bring further messages to this page, and a
        // second paint must not repeat them.
        firstPaint_ = 0;
        SetForegroundWindow(window_);
        changeButton_.RedrawTransparent();
        reinstallButton_.RedrawTransparent();
        removeButton_.RedrawTransparent();
    }
    return CBitmapDialog::OnMessage(message, wParam, lParam, handled);
}

bool CTolvWelcomeMaintDlg::OnCommand(UINT id, UINT code) {
    if (!IsClick(code)) return false;
    switch (id) {
    case IDC_BACK: return true;  // there is no page before this one
    case IDC_NEXT: OnNext(); return true;
    case IDCANCEL: CDialog::OnCancel(); return true;
    case IDC_CHANGE: Choose(kMaintenanceChange); return true;
    case IDC_REINSTALL: Choose(kMaintenanceInstallAgain); return true;
    case IDC_REMOVE: Choose(kMaintenanceRemove); return true;
    default: return false;
    }
}

// ShowChoice reads the shared value, so the new choice has to be stored before it runs.
void CTolvWelcomeMaintDlg::Choose(int choice) {
    ChooseMaintenance(choice);
    ShowChoice();
}

// Only removal asks for confirmation. An answer other than Yes ends the dialog with IDCANCEL; it
// does not lead back to the options.
void CTolvWelcomeMaintDlg::OnNext() {
    if (MaintenanceChoice == kMaintenanceRemove) {
        std::wstring question = ResolveText(Texts::ConfirmUninstall);
        int answer = ShowLoggedMessageBox(window_, question.c_str(), ProductName.c_str(),
                                          MB_YESNO | MB_ICONINFORMATION | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST);
        EndDialog(answer == IDYES ? IDC_NEXT : IDCANCEL);
        return;
    }
    EndDialog(IDC_NEXT);
    // As in Win32, EndDialog only marks the dialog for closing, so the choices are loaded before
    // the code that opened the page gets its result.
    if (MaintenanceChoice == kMaintenanceChange || MaintenanceChoice == kMaintenanceInstallAgain) LoadInstalledChoices();
}

// The installed product's Setup.ini holds the component and workspace choice of last time.
void CTolvWelcomeMaintDlg::LoadInstalledChoices() {
    // Cleared ahead of the file test, so it becomes 0 even when there is no Setup.ini; in that
    // case the package ticks and CLASSIC keep their present values.
    ProductInstalled = 0;
    std::wstring installedIni = TargetDir + L"\\Setup.ini";
    if (!CGlobalUtils::PathExists(installedIni)) return;
    // Both limits count: with a PackageCount of 5 but 3 entries in Packages, only sub1 to sub3 are
    // read.
    for (int i = 0; i < PackageCount && i < static_cast<int>(Packages.size()); ++i) {
        std::wstring section = L"sub" + DecimalText(i + 1);
        // A section or key that the file lacks reads as 0, so a package unknown to the earlier
        // installation ends up unticked. Sections count from 1: Packages[0] takes its value from
        // [sub1].
        Packages[static_cast<size_t>(i)].check = GetPrivateProfileIntW(section.c_str(), L"check", 0, installedIni.c_str());
    }
    CLASSIC = GetPrivateProfileIntW(L"SETUP", L"CLASSIC", 0, installedIni.c_str());
}

HBRUSH CTolvWelcomeMaintDlg::OnCtlColor(HDC dc, HWND control, UINT controlType) {
    if (controlType == CTLCOLOR_STATIC) return ColourStaticText(dc);
    return CBitmapDialog::OnCtlColor(dc, control, controlType);
}

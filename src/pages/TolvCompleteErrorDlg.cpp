#include "pages/TolvCompleteErrorDlg.h"

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "pages/PageIds.h"
#include "pages/PageSupport.h"
#include "texts/LocalizedText.h"

CTolvCompleteErrorDlg::CTolvCompleteErrorDlg()
    : CBitmapDialog(IDD_COMPLETE_ERROR), smallIcon_(LoadPageIcon(IDI_APPLICATION_ICON)) {}

CTolvCompleteErrorDlg::~CTolvCompleteErrorDlg() = default;

void CTolvCompleteErrorDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_NEXT, finishButton_);
    DDX_Control(dx, IDC_TEXT_1032, text1032_);
}

BOOL CTolvCompleteErrorDlg::OnInitDialog() {
    CBitmapDialog::OnInitDialog();
    SetSmallIcon(window_, smallIcon_.Get());
    SetBackground(IDB_MAINTENANCE, Stretch);
    text1032_.SetTextColor(TextColour);
    LoadFaces(finishButton_, Faces::Finish);
    finishButton_.SizeToContent();
    ShowWhatIsInstalled();
    SetDefaultButton(IDC_NEXT);
    return TRUE;
}

// A maintenance run that ended here leaves the product as it found it while its installed
// copy is still there: the page must not tell the user to install it.
void CTolvCompleteErrorDlg::ShowWhatIsInstalled() {
    if (MaintenanceChoice == kMaintenanceFreshInstall) return;
    if (!CGlobalUtils::PathExists(TargetDir + L"\\Setup.ini")) return;
    SetDlgItemTextW(window_, IDC_PAGE_NOTE, ResolveText(Texts::StillInstalled).c_str());
}

bool CTolvCompleteErrorDlg::OnCommand(UINT id, UINT code) {
    // Returning false reports the notification as not handled here, as for unknown IDs below.
    if (!IsClick(code)) return false;
    switch (id) {
    case IDC_NEXT: EndDialog(IDC_NEXT); return true;
    case IDCANCEL: CDialog::OnCancel(); return true;
    default: return false;
    }
}

HBRUSH CTolvCompleteErrorDlg::OnCtlColor(HDC dc, HWND control, UINT controlType) {
    if (controlType == CTLCOLOR_STATIC) return ColourStaticText(dc);
    return CBitmapDialog::OnCtlColor(dc, control, controlType);
}

#include "pages/TolvFinishDlg.h"

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/ChildExitCodes.h"
#include "engine/ProcessRunners.h"
#include "framework/DiagnosticLog.h"
#include "framework/DisplayScale.h"
#include "framework/StringTools.h"
#include "pages/InstallFailureBoxes.h"
#include "pages/PageIds.h"
#include "pages/PageSupport.h"

CTolvFinishDlg::CTolvFinishDlg() : smallIcon_(LoadPageIcon(IDI_APPLICATION_ICON)) {}

CTolvFinishDlg::~CTolvFinishDlg() = default;

void CTolvFinishDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_WORKSPACE_MODERN, workspaceModern_);
    DDX_Control(dx, IDC_WORKSPACE_CLASSIC, workspaceClassic_);
    DDX_Control(dx, IDC_TEXT_1032, text1032_);
    DDX_Control(dx, IDC_NEXT, finishButton_);
}

BOOL CTolvFinishDlg::OnInitDialog() {
    CXResizingDialog::OnInitDialog();
    SetForegroundWindow(window_);
    SetSmallIcon(window_, smallIcon_.Get());
    text1032_.SetTextColor(TextColour);

    LOGFONTW bold{};
    auto buttonFont = reinterpret_cast<HFONT>(workspaceModern_.Send(WM_GETFONT));
    if (!buttonFont) buttonFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GetObjectW(buttonFont, sizeof(bold), &bold);
    bold.lfHeight = -CDisplayScale::Scale(15);  // 15 pixels at 96 dots per inch
    bold.lfWeight = FW_BOLD;
    boldFont_.Reset(CreateFontIndirectW(&bold));
    workspaceModern_.Send(WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.Get()), TRUE);
    workspaceClassic_.Send(WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.Get()), TRUE);
    // The captions stand on the page's own light picture: they keep the page's text colour
    // whatever colours the system's scheme gives buttons.
    for (CButtonST* option : {&workspaceModern_, &workspaceClassic_}) {
        SetOptionTextColour(*option, TextColour);
        option->SetOptionKeys(true, false);
        option->SetAccessibleKind(CAccessibleControl::OptionButton);
    }
    ShowWorkspaceChoice();

    LoadFaces(finishButton_, Faces::Finish);
    finishButton_.SizeToContent();
    RememberFinishButtonMargins();
    RememberPlaces();
    if (MaintenanceChoice == kMaintenanceFreshInstall) {
        ShowPicture(CLASSIC == 0 ? IDB_WORKSPACE_MODERN : IDB_WORKSPACE_CLASSIC);
    } else {
        ShowPicture(IDB_FINISH_MAINTENANCE);
        workspaceModern_.ShowWindow(SW_HIDE);
        workspaceClassic_.ShowWindow(SW_HIDE);
    }
    SetDefaultButton(IDC_NEXT);
    MakeTopmost(window_);
    return TRUE;
}

INT_PTR CTolvFinishDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
    case WM_PAINT: {
        // The base paints first, so the background is already on screen when the workspace buttons
        // take their copies of it.
        INT_PTR result = CXResizingDialog::OnMessage(message, wParam, lParam, handled);
        if (firstPaint_ == 1) {
            firstPaint_ = 0;
            OnFirstPaint();
        }
        return result;
    }
    case WM_SIZE: {
        INT_PTR result = CXResizingDialog::OnMessage(message, wParam, lParam, handled);
        // A minimised window has an empty client area, which would send the Finish button to
        // negative coordinates.
        if (wParam != SIZE_MINIMIZED) OnResized();
        return result;
    }
    case WM_DESTROY:
        // This covers a page closed without Finish; after Finish on a fresh installation the
        // settingsStepDone_ flag makes the call do nothing.
        CXResizingDialog::OnMessage(message, wParam, lParam, handled);
        RunSettingsStepOnce();
        handled = true;
        return TRUE;
    default: break;
    }
    return CXResizingDialog::OnMessage(message, wParam, lParam, handled);
}

bool CTolvFinishDlg::OnCommand(UINT id, UINT code) {
    if (!IsClick(code)) return false;
    switch (id) {
    case IDC_NEXT: OnFinish(); return true;
    case IDC_WORKSPACE_MODERN: OnChooseWorkspace(0); return true;
    case IDC_WORKSPACE_CLASSIC: OnChooseWorkspace(1); return true;
    default: return false;
    }
}

void CTolvFinishDlg::OnFirstPaint() {
    workspaceClassic_.RedrawTransparent();
    workspaceModern_.RedrawTransparent();
}

// The Finish button belongs to the picture's button bar, which the stretched picture keeps at
// the bottom: the button keeps its distance from the bottom-right corner, so that it never
// stands over the workspace miniature above the bar.
void CTolvFinishDlg::RememberFinishButtonMargins() {
    RECT client{}, button{};
    GetClientRect(window_, &client);
    GetWindowRect(finishButton_.GetSafeHwnd(), &button);
    // Treats the rectangle as two points and turns screen coordinates into client ones, to match
    // the client size used below.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&button), 2);
    // With a 600 by 400 client and the button at 480, 360 the margins are 120 and 40; in an 800 by
    // 500 client OnResized() then puts it at 680, 460.
    finishMargins_ = SIZE{client.right - button.left, client.bottom - button.top};
}

// The texts and the workspace options stand on the stretched picture beside its banner: they
// keep their share of the page, so the banner, which grows with the page, never reaches them.
void CTolvFinishDlg::RememberPlaces() {
    RECT client{};
    GetClientRect(window_, &client);
    createdClient_ = SIZE{client.right, client.bottom};
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == finishButton_.GetSafeHwnd()) continue;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
        places_.push_back({child, POINT{r.left, r.top}});
    }
}

void CTolvFinishDlg::OnResized() {
    HWND finish = finishButton_.GetSafeHwnd();
    if (!finish || finishMargins_.cx == 0) return;  // sizes given while the page is being made
    RECT client{};
    GetClientRect(window_, &client);
    SetWindowPos(finish, nullptr, client.right - finishMargins_.cx, client.bottom - finishMargins_.cy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (createdClient_.cx > 0 && createdClient_.cy > 0) {
        for (const Place& place : places_)
            SetWindowPos(place.control, nullptr, MulDiv(place.created.x, client.right, createdClient_.cx),
                         MulDiv(place.created.y, client.bottom, createdClient_.cy), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The copies of the picture the workspace buttons draw over were taken at the old size.
    workspaceClassic_.RedrawTransparent();
    workspaceModern_.RedrawTransparent();
}

// The chosen style shows the chosen-option mark, the other the empty one; a screen reader reads
// the same choice.
void CTolvFinishDlg::ShowWorkspaceChoice() {
    ShowChosen(workspaceModern_, CLASSIC == 0);
    ShowChosen(workspaceClassic_, CLASSIC != 0);
}

void CTolvFinishDlg::OnChooseWorkspace(int classic) {
    CLASSIC = classic;
    ShowWorkspaceChoice();
    ShowPicture(classic == 0 ? IDB_WORKSPACE_MODERN : IDB_WORKSPACE_CLASSIC);
    InvalidateRect(window_, nullptr, TRUE);
    workspaceClassic_.RedrawTransparent();
    workspaceModern_.RedrawTransparent();
    RedrawWindow(finishButton_.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CTolvFinishDlg::ShowPicture(UINT bitmapId) {
    SetBackground(bitmapId, Stretch);
    DiagnosticLog::Write(L"finish page: picture " + DecimalText(bitmapId));
}

void CTolvFinishDlg::OnFinish() {
    EndDialog(IDC_NEXT);
    // Only pressing Finish sets this; a page closed in another way leaves the value at None.
    if (MaintenanceChoice == kMaintenanceRemove) nextStep_ = FinishNextStep::RemoveProduct;
    if (MaintenanceChoice != kMaintenanceFreshInstall) return;
    RunSettingsStepOnce();
}

// Finish and the window's destruction both lead here; the tool runs once per page however the
// page closes (a second run would repeat its work and its messages).
void CTolvFinishDlg::RunSettingsStepOnce() {
    if (MaintenanceChoice != kMaintenanceFreshInstall || settingsStepDone_) return;
    settingsStepDone_ = true;
    std::wstring tool = SetupFolder() + (WOW64 != 0 ? L"\\files\\WriteRegister_x64.exe" : L"\\files\\WriteRegister.exe");
    ChildExit child;
    int result = RunWithProductProperties(tool, nullptr, &child);
    if (child.missing) ShowMissingProgram(tool);
    // Its error code leaves the installation as it is: a warning of the run.
    if (child.ran && !IsSuccessExitCode(child.exitCode, SuccessRule::Standard))
        NoteChildWarning(ChildName(tool), child.exitCode);
    DiagnosticLog::Write(L"finish page: settings tool result " + DecimalText(result));
    std::wstring installedIni = TargetDir + L"\\Setup.ini";
    if (result != 0 && CGlobalUtils::PathExists(installedIni))
        WritePrivateProfileStringW(L"SETUP", L"CLASSIC", CLASSIC != 0 ? L"1" : L"0", installedIni.c_str());
}

HBRUSH CTolvFinishDlg::OnCtlColor(HDC dc, HWND control, UINT controlType) {
    if (controlType == CTLCOLOR_STATIC) return ColourStaticText(dc);
    return CXResizingDialog::OnCtlColor(dc, control, controlType);
}

#include "pages/TolvFeatureDlg.h"

#include <algorithm>

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "framework/DiagnosticLog.h"
#include "framework/StringTools.h"
#include "framework/WinApp.h"
#include "pages/PageIds.h"
#include "pages/PageSupport.h"
#include "pages/WizardState.h"

namespace {
// A placeholder's rectangle in the page's client coordinates.
RECT PlaceholderRect(HWND page, UINT id) {
    RECT r{};
    HWND placeholder = GetDlgItem(page, static_cast<int>(id));
    // A missing placeholder gives an empty rectangle at 0,0 and not an error.
    if (!placeholder) return r;
    GetWindowRect(placeholder, &r);
    // Passing 2 points converts both corners of the rectangle; the null source window stands for
    // screen coordinates.
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT MovedDown(RECT r, int y) {
    OffsetRect(&r, 0, y);
    return r;
}

bool IsRowControl(UINT id) {
    // Each range spans 1000 IDs, 3001 to 4000 for the buttons and 4001 to 5000 for the texts. Rows
    // are left out because they already have their final place when the other controls move.
    return (id >= IDC_COMPONENT_BUTTON_FIRST && id < IDC_COMPONENT_BUTTON_FIRST + 1000) ||
           (id >= IDC_COMPONENT_TEXT_FIRST && id < IDC_COMPONENT_TEXT_FIRST + 1000) || id == IDC_ROW_BUTTON_PLACE ||
           id == IDC_ROW_TEXT_PLACE || id == IDC_SECOND_ROW_PLACE;
}

// Moves every control of the page that starts at or below `top` (the rows and their
// placeholders aside) down by `by` pixels.
void MoveControlsBelow(HWND page, int top, int by) {
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsRowControl(static_cast<UINT>(GetDlgCtrlID(child)))) continue;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
        // Both values are client coordinates of the page, which is why the rectangle is converted
        // before the comparison.
        if (r.top < top) continue;
        SetWindowPos(child, nullptr, r.left, r.top + by, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Makes the page taller by `by` pixels, as far as the work area allows, and keeps it centred
// where it stood. Returns the pixels it grew.
int GrowPage(HWND page, int by) {
    RECT window{};
    GetWindowRect(page, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(page, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    int height = window.bottom - window.top;
    // The growth is limited to what the work area has left: with 120 pixels wanted, a height of
    // 600 and a work area of 680, the page grows by 80. A page that already fills the area gives
    // zero or less and stays as it is.
    int grown = std::min(by, static_cast<int>(work.bottom - work.top) - height);
    if (grown <= 0) return 0;
    // Half of the growth goes above the old top edge, so 80 pixels move it up by 40. The next two
    // lines push the page back inside the work area, the top edge last, so that it wins if both
    // limits apply.
    int top = window.top - grown / 2;
    if (top + height + grown > work.bottom) top = work.bottom - height - grown;
    if (top < work.top) top = work.top;
    SetWindowPos(page, nullptr, window.left, top, window.right - window.left, height + grown,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return grown;
}
}  // namespace

// The constructor of destination_ already calls pathEdit_ to set its callback, so pathEdit_ has to
// be declared, and thereby constructed, before destination_.
CTolvFeatureDlg::CTolvFeatureDlg()
    : CBitmapDialog(IDD_FEATURE),
      smallIcon_(LoadPageIcon(IDI_APPLICATION_ICON)),
      destination_(*this, pathEdit_, pathLabel_, pathText_, Texts::InvalidPathCharacters) {}

CTolvFeatureDlg::~CTolvFeatureDlg() = default;

void CTolvFeatureDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_TEXT_1032, text1032_);
    DDX_Control(dx, IDC_DESTINATION_CAPTION, destinationCaption_);
    DDX_Control(dx, IDC_FEATURE_PATH_EDIT, pathEdit_);
    DDX_Control(dx, IDC_FEATURE_PATH_LABEL, pathLabel_);
    DDX_Control(dx, IDC_FEATURE_BROWSE, browseButton_);
    DDX_Control(dx, IDC_BACK, backButton_);
    DDX_Control(dx, IDC_NEXT, installButton_);
    DDX_Control(dx, IDCANCEL, cancelButton_);
    DDX_Control(dx, IDC_REQUIREMENT, requirementLink_);
    DDX_Control(dx, IDC_LICENSE_TICK, licenceTick_);
    DDX_Control(dx, IDC_LICENSE_LINK, licenceLink_);
    DDX_Control(dx, IDC_TEXT_1042, text1042_);
    DDX_Text(dx, IDC_FEATURE_PATH_EDIT, pathText_);
}

BOOL CTolvFeatureDlg::OnInitDialog() {
    CBitmapDialog::OnInitDialog();
    pageFont_ = reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0));
    SetSmallIcon(window_, smallIcon_.Get());
    SetBackground(MaintenanceChoice == kMaintenanceChange ? IDB_MAINTENANCE : IDB_FEATURE, Stretch);
    text1032_.SetTextColor(TextColour);
    destinationCaption_.SetTextColor(TextColour);
    LoadFaces(browseButton_, Faces::Browse);
    LoadFaces(backButton_, Faces::Back.WithoutDisabled());
    LoadFaces(installButton_, Faces::Install.WithoutDisabled());
    LoadFaces(cancelButton_, Faces::Cancel);
    for (CSoftBitmapButton* button : {&browseButton_, &backButton_, &installButton_, &cancelButton_})
        button->SizeToContent();
    MakeLinkLabel(requirementLink_, RGB(0, 0, 0));
    text1042_.SetTextColor(RGB(0, 0, 0));
    // The tick has no room for its caption: this text is it, with the tick's mnemonic letter.
    text1042_.SetCaptionOfPrevious(TRUE);
    MakeLinkLabel(licenceLink_, RGB(0, 0, 0));
    licenceLink_.SetUnderline(TRUE);
    licenceLink_.SetUnderlineColor(RGB(125, 125, 125));
    ShowLicenceAcceptance(licenceTick_);
    BuildComponentRows();
    pathText_ = TargetDir;
    UpdateData(FALSE);
    if (MaintenanceChoice == kMaintenanceChange) {
        // The page hides the destination here: its heading speaks of the components alone.
        SetDlgItemTextW(window_, IDC_TEXT_1032, ResolveText(Texts::ChangeHeading).c_str());
        SetDlgItemTextW(window_, IDC_PAGE_NOTE, ResolveText(Texts::ChangeSubtitle).c_str());
        for (UINT id : {IDC_DESTINATION_CAPTION, IDC_FEATURE_BROWSE, IDC_FEATURE_PATH_EDIT}) {
            EnableItem(id, false);
            ShowItem(id, false);
        }
        for (UINT id : {IDC_FEATURE_PATH_LABEL, IDC_LICENSE_TICK, IDC_TEXT_1042, IDC_LICENSE_LINK})
            ShowItem(id, false);
    } else {
        pathEdit_.ShowWindow(SW_HIDE);
        pathLabel_.SetTextColor(TextColour);
        pathLabel_.SetWindowText(TargetDir);
    }
    SetDefaultButton(IDC_NEXT);
    MakeTopmost(window_);
    return TRUE;
}

void CTolvFeatureDlg::BuildComponentRows() {
    RECT buttonPlace = PlaceholderRect(window_, IDC_ROW_BUTTON_PLACE);
    RECT textPlace = PlaceholderRect(window_, IDC_ROW_TEXT_PLACE);
    int pitch = PlaceholderRect(window_, IDC_SECOND_ROW_PLACE).top - buttonPlace.top;
    int rowsBottom = 0;
    // Tab reaches the rows in their order, after the texts above them and before the destination.
    HWND tabAfter = GetDlgItem(IDC_SECOND_ROW_PLACE);
    for (int i = 0; i < PackageCount && i < static_cast<int>(Packages.size()); ++i) {
        const PackageEntry& entry = Packages[static_cast<size_t>(i)];
        if (entry.name[0] == L'\0') continue;  // its row stays empty
        int y = i * pitch;
        auto button = std::make_unique<CShadeButtonST>();
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (entry.enable == 0 ? WS_DISABLED : 0);
        button->Create(entry.name, style, MovedDown(buttonPlace, y), window_, IDC_COMPONENT_BUTTON_FIRST + static_cast<UINT>(i));
        SetWindowPos(button->GetSafeHwnd(), tabAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        tabAfter = button->GetSafeHwnd();
        auto text = std::make_unique<CStatic>();
        // The description stands on its row's line: as high as the row's button and centred in
        // it, as the button centres its name, so both share one baseline at every scale.
        RECT textRow{textPlace.left, buttonPlace.top, textPlace.right, buttonPlace.bottom};
        text->Create(RowDescription(i).c_str(), WS_CHILD | WS_VISIBLE | SS_RIGHTJUST | SS_REALSIZEIMAGE | SS_CENTERIMAGE,
                     MovedDown(textRow, y), window_, IDC_COMPONENT_TEXT_FIRST + static_cast<UINT>(i));
        button->SetAccessibleKind(CAccessibleControl::CheckBox, text->GetSafeHwnd());
        ShowTicked(*button, entry.check == 1);
        button->Send(WM_SETFONT, reinterpret_cast<WPARAM>(pageFont_), TRUE);
        text->Send(WM_SETFONT, reinterpret_cast<WPARAM>(pageFont_), TRUE);
        SetOptionTextColour(*button, TextColour);
        componentButtons_.push_back(std::move(button));
        componentTexts_.push_back(std::move(text));
        rowsBottom = std::max(rowsBottom, static_cast<int>(std::max(buttonPlace.bottom, textPlace.bottom)) + y);
    }
    MakeRoomForRows(rowsBottom, pitch - (buttonPlace.bottom - buttonPlace.top));
}

// The template has room for five rows above the destination. With more, the destination and
// everything below it move down and the page grows by as much, so no row covers them.
void CTolvFeatureDlg::MakeRoomForRows(int rowsBottom, int rowGap) {
    RECT below = PlaceholderRect(window_, IDC_DESTINATION_CAPTION);
    int needed = rowsBottom + std::max(rowGap, 4) - below.top;
    if (rowsBottom == 0 || needed <= 0) return;
    int grown = GrowPage(window_, needed);
    MoveControlsBelow(window_, below.top, grown);
    DiagnosticLog::Write(L"component page: " + DecimalText(grown) + L" pixels taller for the component rows");
}

// What the row says beside its name: the description, and for a component that a change cannot
// remove (one already installed) that it stays, since its tick does not move.
std::wstring CTolvFeatureDlg::RowDescription(int index) const {
    const PackageEntry& entry = Packages[static_cast<size_t>(index)];
    std::wstring description = entry.description;
    if (!IsInstalledComponent(index)) return description;
    return description + (description.empty() ? L"" : L" ") + ResolveText(Texts::InstalledComponentNote);
}

CShadeButtonST* CTolvFeatureDlg::ComponentButton(UINT id) {
    // The search goes by control ID because packages without a name have no button, so a position
    // in the vector need not equal the package index.
    for (auto& button : componentButtons_)
        if (button->GetSafeHwnd() && button->GetDlgCtrlID() == id) return button.get();
    return nullptr;
}

INT_PTR CTolvFeatureDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // The page paints nothing itself: the base draws the picture.
    if (message == WM_PAINT && firstPaint_ == 1) {
        // The flag is cleared before the call, so a paint message that arrives during OnFirstPaint
        // does not start it again.
        firstPaint_ = 0;
        OnFirstPaint();
    }
    return CBitmapDialog::OnMessage(message, wParam, lParam, handled);
}

// The component range is known only once Setup.ini has been read: 3001 .. 3001 + PackageCount.
bool CTolvFeatureDlg::IsComponentCommand(UINT id) const {
    return id >= IDC_COMPONENT_BUTTON_FIRST && id <= IDC_COMPONENT_BUTTON_FIRST + static_cast<UINT>(PackageCount);
}

bool CTolvFeatureDlg::OnCommand(UINT id, UINT code) {
    if (!IsClick(code)) return false;
    // The component range depends on PackageCount at run time and cannot be a case label, so it is
    // tested ahead of the switch.
    if (IsComponentCommand(id)) {
        OnToggleComponent(id);
        return true;
    }
    switch (id) {
    case IDC_BACK: OnBack(); return true;
    case IDC_NEXT: OnInstall(); return true;
    case IDCANCEL: CDialog::OnCancel(); return true;
    case IDC_FEATURE_BROWSE: destination_.Browse(); return true;
    case IDC_REQUIREMENT: ShowRequirementsWindow(window_, requirementLink_.GetSafeHwnd()); return true;
    case IDC_FEATURE_PATH_LABEL: destination_.EditPath(false); return true;
    // IDC_SHOW_LICENSE and IDC_LICENSE_LINK are both 1038, so this case is the click on the
    // licence link.
    case IDC_SHOW_LICENSE: OnShowLicense(); return true;
    case IDC_LICENSE_TICK: ToggleLicenceAcceptance(licenceTick_); return true;
    default: return false;
    }
}

void CTolvFeatureDlg::OnFirstPaint() {
    SetForegroundWindow(window_);
    // The licence tick stands on the page's picture as on the welcome page: without its copy of
    // the picture it would fill its square with the system's button colour.
    licenceTick_.RedrawTransparent();
    for (int i = 0; i < PackageCount; ++i)
        if (CShadeButtonST* button = ComponentButton(IDC_COMPONENT_BUTTON_FIRST + static_cast<UINT>(i)))
            button->RedrawTransparent();
}

// The copy of Setup.ini in the installed folder says which components are installed.
bool CTolvFeatureDlg::IsInstalledComponent(int index) const {
    std::wstring installedIni = TargetDir + L"\\Setup.ini";
    if (MaintenanceChoice != kMaintenanceChange || !CGlobalUtils::PathExists(installedIni)) return false;
    std::wstring section = L"sub" + DecimalText(index + 1);
    return GetPrivateProfileIntW(section.c_str(), L"check", 0, installedIni.c_str()) == 1;
}

void CTolvFeatureDlg::OnToggleComponent(UINT id) {
    int i = static_cast<int>(id - IDC_COMPONENT_BUTTON_FIRST);
    if (i >= static_cast<int>(Packages.size())) return;
    PackageEntry& entry = Packages[static_cast<size_t>(i)];
    if (i == 0 && entry.check == 1) return;  // the first component stays selected
    if (entry.check == 0) {
        entry.check = 1;
    } else {
        if (IsInstalledComponent(i)) return;
        entry.check = 0;
    }
    if (CShadeButtonST* button = ComponentButton(id)) ShowTicked(*button, entry.check == 1);
    InvalidateRect(window_, nullptr, TRUE);
}

int CTolvFeatureDlg::CheckTargetDir() { return destination_.CheckTargetDir(); }

void CTolvFeatureDlg::OnBack() {
    // The check reads TargetDir, so the field's text has to be taken first. An unacceptable path
    // keeps the user on this page even when going back.
    destination_.TakePath();
    if (CheckTargetDir())
        EndDialog(IDC_BACK);
    else
        destination_.EnterEditing();
}

void CTolvFeatureDlg::OnShowLicense() {
    destination_.TakePath();
    if (CheckTargetDir()) {
        // The origin is recorded only once the path has been accepted, because otherwise the page
        // stays open.
        LicenceOpenedFromFeature = kLicenceOpenedFromFeature;
        EndDialog(IDC_SHOW_LICENSE);
    } else {
        destination_.EnterEditing();
    }
}

void CTolvFeatureDlg::OnInstall() {
    UpdateData(TRUE);
    bool maintenance = MaintenanceChoice == kMaintenanceChange;
    if (!maintenance && LicenceAccepted == 0) {
        AfxMessageBox(window_, ResolveText(Texts::LicenceNotAccepted).c_str(), MB_OK);
        return;
    }
    destination_.TakePath();
    if (!maintenance) {
        if (!CheckTargetDir()) {
            destination_.EnterEditing();
            return;
        }
        if (!AskAboutNonEmptyDestination(window_)) return;
    }
    if (!CheckDestinationSpace()) return;
    EndDialog(IDC_NEXT);
}

HBRUSH CTolvFeatureDlg::OnCtlColor(HDC dc, HWND control, UINT controlType) {
    if (controlType == CTLCOLOR_STATIC) return ColourStaticText(dc);
    return CBitmapDialog::OnCtlColor(dc, control, controlType);
}

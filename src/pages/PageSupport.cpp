#include "pages/PageSupport.h"

#include <shlwapi.h>

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "controls/HtmlDlg.h"
#include "controls/LabelEx.h"
#include "framework/BitmapButton.h"
#include "framework/DiagnosticLog.h"
#include "framework/DialogTemplateSize.h"
#include "framework/DisplayScale.h"
#include "framework/MessageBoxLog.h"
#include "framework/StringTools.h"
#include "framework/TextFormat.h"
#include "framework/WinApp.h"
#include "kits/ButtonST.h"
#include "kits/PictureBackground.h"
#include "pages/InstallFailureBoxes.h"
#include "pages/PageIds.h"
#include "pages/WizardState.h"
#include "texts/LocalizedText.h"

HICON LoadPageIcon(UINT iconId) {
    // The icons are drawn 16 pixels square at 96 dots per inch and at each larger scale.
    int side = CDisplayScale::Scale(16);
    return static_cast<HICON>(
        LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
}

void SetSmallIcon(HWND page, HICON icon) { SendMessageW(page, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)); }

void MakeTopmost(HWND page) { SetWindowPos(page, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

void MakeLinkLabel(CLabelEx& label, COLORREF colour) {
    label.SetTextColor(colour);
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    label.SetHoverCursor(hand);
    if (!hand) label.LoadFallbackHandCursor();
    label.SetAccessibleKind(CAccessibleControl::Link);
}

void ShowTicked(CButtonST& tick, bool ticked) {
    tick.SetButtonIcon(LoadPageIcon(ticked ? IDI_TICKED : IDI_UNTICKED));
    tick.SetCheck(ticked ? BST_CHECKED : BST_UNCHECKED);
}

void ShowChosen(CButtonST& option, bool chosen) {
    option.SetButtonIcon(LoadPageIcon(chosen ? IDI_CHOSEN : IDI_NOT_CHOSEN));
    option.SetCheck(chosen ? BST_CHECKED : BST_UNCHECKED);
}

void ShowLicenceAcceptance(CButtonST& tick) {
    tick.SetAccessibleKind(CAccessibleControl::CheckBox);
    ShowTicked(tick, LicenceAccepted == 1);
}

void ToggleLicenceAcceptance(CButtonST& tick) {
    // Any value other than 1 counts as not accepted and turns into 1.
    LicenceAccepted = LicenceAccepted == 1 ? 0 : 1;
    ShowLicenceAcceptance(tick);
}

void SetOptionTextColour(CButtonST& option, COLORREF colour) {
    option.SetColor(CButtonST::BTNST_COLOR_FG_IN, colour, TRUE);
    option.SetColor(CButtonST::BTNST_COLOR_FG_OUT, colour, TRUE);
}

void ShowRequirementsWindow(HWND page, HWND link) {
    CHtmlDlg window;
    window.m_strPage = kRequirementPage;
    int length = GetWindowTextLengthW(link);
    // The extra character holds the terminator that GetWindowTextW writes, and the resize to the
    // returned count drops it again. For "Help" the buffer has 5 characters and the caption ends
    // up with 4.
    std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
    caption.resize(static_cast<size_t>(GetWindowTextW(link, &caption[0], length + 1)));
    window.m_strCaption = caption;
    // Client coordinates start at 0,0, so right and bottom hold the width and height.
    GetClientRect(page, &window.m_rcWindow);
    window.DoModal();
}

bool AskAboutNonEmptyDestination(HWND page) {
    // Only a result of 0 leads to the question; every other value lets the installation go on.
    if (CGlobalUtils::IsFolderEmpty(TargetDir) != 0) return true;
    std::wstring question = FormatText(ResolveText(Texts::FolderNotEmpty), {TargetDir});
    int answer = ShowLoggedMessageBox(page, question.c_str(), ProductName.c_str(),
                                      MB_YESNO | MB_ICONINFORMATION | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST);
    return answer == IDYES;
}

bool CheckDestinationSpace() {
    if (PathIsNetworkPathW(TargetDir.c_str())) return true;
    std::wstring drive = TargetDir.substr(0, TargetDir.find(L'\\'));
    return AcceptDiskSpace(CGlobalUtils::CheckDiskSpace(drive));
}

bool AcceptDiskSpace(int verdict) {
    if (verdict == kDiskSpaceUnknown) AfxMessageBox(ResolveText(Texts::DiskSpaceQueryFailed).c_str(), MB_OK);
    if (verdict == kDiskSpaceLow) AfxMessageBox(ResolveText(Texts::NotEnoughDiskSpace).c_str(), MB_OK);
    return verdict == kDiskSpaceEnough;
}

void WriteSetupKeyOrTell(HWND page, const InstallRequest& request) {
    if (!CGlobalUtils::WriteSetupRegistryKey(request)) ShowRegistryFailure(page);
}

// A declined question ends the evaluation, so the space check and its messages do not follow it.
bool ConfirmDestinationBeforeInstall(HWND page) { return AskAboutNonEmptyDestination(page) && CheckDestinationSpace(); }

void LoadFaces(CBitmapButton& button, const ButtonFaces& faces) {
    button.LoadBitmaps(faces.normal, faces.pressed, faces.hover, faces.disabled);
}

namespace {
void PreparePagePicture(UINT templateId, UINT bitmapId) {
    SIZE size{};
    if (!DialogTemplateClientSize(AfxGetResourceHandle(), templateId, size)) return;
    CPictureBackground::PrepareAhead(bitmapId, size);
    DiagnosticLog::Write(L"picture " + DecimalText(bitmapId) + L" prepared ahead for " + DecimalText(size.cx) + L" x " +
                         DecimalText(size.cy) + L", the size of page " + DecimalText(templateId));
}
}  // namespace

void PrepareWelcomePicture() { PreparePagePicture(IDD_WELCOME, IDB_WELCOME); }

void PrepareMaintenancePicture() { PreparePagePicture(IDD_WELCOME_MAINT, IDB_MAINTENANCE); }

bool IsClick(UINT notificationCode) { return notificationCode == BN_CLICKED || notificationCode == STN_CLICKED; }

HBRUSH ColourStaticText(HDC dc) {
    SetTextColor(dc, TextColour);
    SetBkMode(dc, TRANSPARENT);
    // The hollow brush leaves the control's background unpainted, and the transparent mode does
    // the same behind the letters, so the picture stays visible around the text.
    return CPictureBackground::HollowBrush();
}

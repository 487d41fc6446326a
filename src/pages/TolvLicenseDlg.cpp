#include "pages/TolvLicenseDlg.h"

#include <richedit.h>

#include <vector>

#include "config/SetupConfig.h"
#include "framework/ModulePath.h"
#include "pages/PageIds.h"
#include "pages/PageSupport.h"
#include "pages/WizardState.h"

namespace {
// The page's picture, shown by the template's picture control 1043.
constexpr UINT kBackdropPicture = 130;

// The agreement is streamed from memory in the pieces the control asks for.
struct MemoryStream {
    // Borrowed, not owned: the vector has to stay alive and unchanged until the streaming ends.
    const std::vector<char>* bytes;
    size_t position;
};

// Copies the smaller of what is wanted and what is left, then moves the position on. For a file of
// 10000 bytes and requests of 4096 the calls deliver 4096, 4096, 1808 and then 0, which ends the
// stream.
DWORD CALLBACK ReadFromMemory(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got) {
    auto* stream = reinterpret_cast<MemoryStream*>(cookie);
    size_t left = stream->bytes->size() - stream->position;
    size_t count = wanted > 0 ? static_cast<size_t>(wanted) : 0;
    if (count > left) count = left;
    if (count) memcpy(buffer, stream->bytes->data() + stream->position, count);
    stream->position += count;
    *got = static_cast<LONG>(count);
    // Zero means no error to the control; the end of the data is told by the count alone.
    return 0;
}

// The whole file, or false when it cannot be opened or read completely.
bool ReadWholeFile(const std::wstring& path, std::vector<char>& bytes) {
    UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    // Files of 2 GiB or more are refused, so the size fits the DWORD that ReadFile takes and the
    // LONG counts of the stream callback.
    if (!GetFileSizeEx(file.Get(), &size) || size.HighPart != 0 || size.LowPart > 0x7FFFFFFF) return false;
    bytes.resize(size.LowPart);
    DWORD read = 0;
    // An empty file skips the read and counts as success with an empty vector.
    if (size.LowPart && !ReadFile(file.Get(), bytes.data(), size.LowPart, &read, nullptr)) return false;
    return read == size.LowPart;
}
}  // namespace

CTolvLicenseDlg::CTolvLicenseDlg() : CBitmapDialog(IDD_LICENSE), smallIcon_(LoadPageIcon(IDI_APPLICATION_ICON)) {}

CTolvLicenseDlg::~CTolvLicenseDlg() = default;

void CTolvLicenseDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_ACCEPT, acceptButton_);
    DDX_Control(dx, IDC_DECLINE, declineButton_);
    DDX_Control(dx, IDC_TEXT_1032, text1032_);
    DDX_Control(dx, IDC_BACK, backButton_);
    DDX_Control(dx, IDC_NEXT, installButton_);
    DDX_Control(dx, IDCANCEL, cancelButton_);
    DDX_Control(dx, IDC_REQUIREMENT, requirementLink_);
    DDX_Control(dx, IDC_RICHEDIT_LICENSE, agreement_);
}

BOOL CTolvLicenseDlg::OnInitDialog() {
    CBitmapDialog::OnInitDialog();
    ShowBackdrop();
    SetSmallIcon(window_, smallIcon_.Get());
    text1032_.SetTextColor(TextColour);
    LoadFaces(backButton_, Faces::Back.WithoutDisabled());
    LoadFaces(installButton_, Faces::Install);
    LoadFaces(cancelButton_, Faces::Cancel);
    for (CSoftBitmapButton* button : {&backButton_, &installButton_, &cancelButton_}) button->SizeToContent();
    MakeLinkLabel(requirementLink_, RGB(0, 0, 0));
    LoadAgreement();
    agreement_.ShowFromTheTop();
    for (CShadeButtonST* option : {&acceptButton_, &declineButton_})
        option->SetAccessibleKind(CAccessibleControl::OptionButton);
    ShowChoice();
    for (CShadeButtonST* option : {&acceptButton_, &declineButton_}) {
        SetOptionTextColour(*option, TextColour);
        option->SetOptionKeys(false, true);
    }
    SetDefaultButton(IDC_NEXT);
    MakeTopmost(window_);
    return TRUE;
}

// The picture control covers the client area, not the whole window: stretched to the window's
// height the picture's button-bar line would run through the buttons. The picture is stretched
// once here and the control copies it 1:1 from then on.
void CTolvLicenseDlg::ShowBackdrop() {
    RECT client{};
    GetClientRect(window_, &client);
    HWND backdrop = GetDlgItem(IDC_LICENSE_BACKDROP);
    MoveWindow(backdrop, 0, 0, client.right, client.bottom, TRUE);
    // On failure the picture control stays without this image and the page goes on opening.
    if (!backdrop_.LoadResource(kBackdropPicture) || !backdrop_.Prepare(SIZE{client.right, client.bottom})) return;
    // The control goes on drawing from this bitmap, so backdrop_ is a member that outlives the
    // call.
    SendMessageW(backdrop, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(backdrop_.GetPreparedBitmap()));
}

void CTolvLicenseDlg::LoadAgreement() {
    std::vector<char> bytes;
    if (!ReadWholeFile(ModuleFolder() + L"\\License.rtf", bytes)) return;
    MemoryStream stream{&bytes, 0};
    EDITSTREAM edit{};
    edit.dwCookie = reinterpret_cast<DWORD_PTR>(&stream);
    edit.pfnCallback = ReadFromMemory;
    HWND agreement = agreement_.GetSafeHwnd();
    SendMessageW(agreement, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&edit));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    SendMessageW(agreement, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    format.dwEffects &= ~CFE_AUTOCOLOR;
    // The text area keeps the system's window colour, so its text takes the system's text
    // colour with it (black in the usual scheme): under a high-contrast scheme the whole
    // control follows the scheme instead of black letters on a black window.
    format.crTextColor = GetSysColor(COLOR_WINDOWTEXT);
    format.dwMask = CFM_COLOR;
    SendMessageW(agreement, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
}

void CTolvLicenseDlg::ShowChoice() {
    bool accepted = LicenceAccepted != 0;
    ShowChosen(acceptButton_, accepted);
    ShowChosen(declineButton_, !accepted);
    installButton_.EnableWindow(accepted ? TRUE : FALSE);
    // One stop for the pair, on the chosen option, as for option buttons; the arrows choose.
    acceptButton_.ModifyStyle(accepted ? 0 : WS_TABSTOP, accepted ? WS_TABSTOP : 0);
    declineButton_.ModifyStyle(accepted ? WS_TABSTOP : 0, accepted ? 0 : WS_TABSTOP);
}

INT_PTR CTolvLicenseDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // The page paints nothing itself: the base draws the picture.
    if (message == WM_PAINT && firstPaint_ == 1) {
        // Cleared before the work below, so a paint caused by that work does not repeat it.
        firstPaint_ = 0;
        SetForegroundWindow(window_);
        acceptButton_.RedrawTransparent();
        declineButton_.RedrawTransparent();
    }
    return CBitmapDialog::OnMessage(message, wParam, lParam, handled);
}

bool CTolvLicenseDlg::OnCommand(UINT id, UINT code) {
    if (!IsClick(code)) return false;
    switch (id) {
    case IDC_BACK: EndDialog(IDC_BACK); return true;
    case IDC_NEXT: OnInstall(); return true;
    case IDCANCEL: CDialog::OnCancel(); return true;
    case IDC_ACCEPT:
        LicenceAccepted = 1;
        ShowChoice();
        return true;
    case IDC_DECLINE:
        LicenceAccepted = 0;
        ShowChoice();
        return true;
    case IDC_REQUIREMENT: ShowRequirementsWindow(window_, requirementLink_.GetSafeHwnd()); return true;
    default: return false;
    }
}

void CTolvLicenseDlg::OnInstall() {
    if (!IsWindowEnabled(installButton_.GetSafeHwnd())) return;
    if (!ConfirmDestinationBeforeInstall(window_)) return;
    EndDialog(IDC_NEXT);
}

HBRUSH CTolvLicenseDlg::OnCtlColor(HDC dc, HWND control, UINT controlType) {
    if (controlType == CTLCOLOR_STATIC) return ColourStaticText(dc);
    return CBitmapDialog::OnCtlColor(dc, control, controlType);
}

#include "framework/Dialog.h"

#include "framework/StartupClock.h"
#include "framework/WinApp.h"

CDialog::CDialog(UINT templateId, HWND parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    return DialogBoxParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(templateId_), parent_, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(INT_PTR result) {
    if (window_) ::EndDialog(window_, result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    if (!window_) return FALSE;
    CDataExchange dx{window_, saveAndValidate};
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

INT_PTR CDialog::SetMessageResult(LRESULT result) {
    SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
    return TRUE;
}

bool CDialog::OnCommand(UINT, UINT) { return false; }

void CDialog::SetDefaultButton(UINT controlId) {
    UINT previous = GetDefaultButton();
    SendMessageW(window_, DM_SETDEFID, controlId, 0);
    for (UINT id : {previous, controlId})
        if (HWND button = id ? GetDlgItem(id) : nullptr) InvalidateRect(button, nullptr, FALSE);
}

UINT CDialog::GetDefaultButton() const {
    LRESULT result = SendMessageW(window_, DM_GETDEFID, 0, 0);
    return HIWORD(result) == DC_HASDEFID ? LOWORD(result) : 0;
}

HBRUSH CDialog::OnCtlColor(HDC, HWND, UINT) { return nullptr; }

INT_PTR CDialog::OnMessage(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return FALSE;
}

int CtlColorTypeOf(UINT message) {
    switch (message) {
    case WM_CTLCOLORMSGBOX: return CTLCOLOR_MSGBOX;
    case WM_CTLCOLOREDIT: return CTLCOLOR_EDIT;
    case WM_CTLCOLORLISTBOX: return CTLCOLOR_LISTBOX;
    case WM_CTLCOLORBTN: return CTLCOLOR_BTN;
    case WM_CTLCOLORDLG: return CTLCOLOR_DLG;
    case WM_CTLCOLORSCROLLBAR: return CTLCOLOR_SCROLLBAR;
    case WM_CTLCOLORSTATIC: return CTLCOLOR_STATIC;
    default: return -1;
    }
}

// Owner-drawn controls of ours draw themselves, as the class library arranges it.
INT_PTR CDialog::ReflectDrawItem(WPARAM wParam, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!item || item->CtlType == ODT_MENU || !CWnd::FromHandlePermanent(item->hwndItem)) return FALSE;
    SendMessageW(item->hwndItem, kReflectedDrawItem, wParam, lParam);
    return TRUE;
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    INT_PTR result = OnMessage(message, wParam, lParam, handled);
    if (handled) return result;
    int ctlColorType = CtlColorTypeOf(message);
    if (ctlColorType >= 0) {
        return reinterpret_cast<INT_PTR>(OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                                                    static_cast<UINT>(ctlColorType)));
    }
    switch (message) {
    case WM_INITDIALOG: return InitDialog();
    case WM_DRAWITEM: return ReflectDrawItem(wParam, lParam);
    case WM_CLOSE: OnCancel(); return TRUE;
    case WM_COMMAND: return DispatchCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    default: return FALSE;
    }
}

// The first page's creation and set-up are phases of the start-up.
BOOL CDialog::InitDialog() {
    StartupClock::PhaseDone(L"window creation");
    BOOL result = FocusDefaultButton(OnInitDialog());
    StartupClock::PhaseDone(L"page set-up");
    return result;
}

// A page opens with the focus on its default button, so Enter does what a click on it does
// until the user moves the focus (a focused path label or link takes Enter itself). A dialog
// that placed the focus itself (FALSE), or whose default button cannot take it, keeps its own.
// The focus is moved once the dialog is shown: its activation gives the first tab stop the
// focus and would undo a SetFocus made here.
BOOL CDialog::FocusDefaultButton(BOOL initResult) {
    if (!initResult) return initResult;
    const UINT id = GetDefaultButton();
    HWND button = id ? GetDlgItem(id) : nullptr;
    if (!button || !IsWindowEnabled(button)) return initResult;
    PostMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
    return initResult;
}

bool CDialog::DispatchCommand(UINT id, UINT code) {
    if (OnCommand(id, code)) return true;
    if (code != BN_CLICKED || (id != IDOK && id != IDCANCEL)) return false;
    if (id == IDOK)
        ClickDefaultButton();
    else
        OnCancel();
    return true;
}

// IDOK reaches the dialog where the keyboard gives no other command (a control that passes
// Enter on, or no default set). It does what a click on the default button does, checks
// included, and nothing while that button is disabled.
void CDialog::ClickDefaultButton() {
    UINT defaultId = GetDefaultButton();
    if (defaultId == 0 || defaultId == IDOK) {
        OnOK();
        return;
    }
    HWND button = GetDlgItem(defaultId);
    if (button && !IsWindowEnabled(button)) return;
    if (!OnCommand(defaultId, BN_CLICKED) && defaultId == IDCANCEL) OnCancel();
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->window_ = window;
        return self->Dispatch(message, wParam, lParam);
    }
    auto* self = reinterpret_cast<CDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!self) return FALSE;
    INT_PTR result = self->Dispatch(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        self->window_ = nullptr;
    }
    return result;
}

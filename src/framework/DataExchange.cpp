/*
 * Attaches control objects to a dialog's controls and copies text between a control and a string
 * in the requested direction.
 */
#include "framework/DataExchange.h"

#include <vector>

#include "framework/Wnd.h"

void DDX_Control(CDataExchange* dx, UINT controlId, CWnd& control) {
    // An object that already has a window is left alone, so repeated exchanges do not subclass
    // twice.
    if (!control.GetSafeHwnd()) control.SubclassDlgItem(controlId, dx->dialog);
}

void DDX_Text(CDataExchange* dx, UINT controlId, std::wstring& value) {
    HWND control = GetDlgItem(dx->dialog, static_cast<int>(controlId));
    if (!control) return;
    if (!dx->saveAndValidate) {
        SetWindowTextW(control, value.c_str());
        return;
    }
    int length = GetWindowTextLengthW(control);
    // One extra place holds the terminating null: "Hello" needs 6, while copied is 5.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(control, buffer.data(), length + 1);
    value.assign(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

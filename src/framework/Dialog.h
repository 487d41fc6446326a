#pragma once
// Modal dialogs from templates of the framework resource handle. The dialog procedure stores
// `this` at WM_INITDIALOG and hands every message to the virtual handlers; a page's "message
// map" is one switch in its own OnMessage. A dialog is a window: its handle is the CWnd's,
// set from WM_INITDIALOG to WM_NCDESTROY.
#include <windows.h>

#include "framework/DataExchange.h"
#include "framework/Wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, HWND parent = nullptr);
    ~CDialog() override;

    // Runs the dialog's own modal loop; the value given to EndDialog, or -1 when the dialog
    // could not be created.
    INT_PTR DoModal();
    void EndDialog(INT_PTR result);
    HWND GetDlgItem(UINT controlId) const { return ::GetDlgItem(window_, static_cast<int>(controlId)); }
    // Shows or hides, enables or disables a control of the template.
    void ShowItem(UINT controlId, bool show) { ::ShowWindow(GetDlgItem(controlId), show ? SW_SHOW : SW_HIDE); }
    void EnableItem(UINT controlId, bool enable) { ::EnableWindow(GetDlgItem(controlId), enable ? TRUE : FALSE); }

    // The button that Enter clicks (DM_SETDEFID); the old and the new default repaint, so a
    // button that draws itself can show whether it is the default.
    void SetDefaultButton(UINT controlId);
    // The default button's ID, or 0 when the dialog has none.
    UINT GetDefaultButton() const;

    // Runs DoDataExchange in the given direction.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

protected:
    // Runs UpdateData(FALSE), which attaches the controls bound by DoDataExchange.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* dx);
    virtual void OnOK();
    virtual void OnCancel();
    // WM_COMMAND of a control, menu or key, with its notification code (BN_CLICKED,
    // BN_DOUBLECLICKED, STN_DBLCLK, EN_CHANGE, ...): true when the dialog handled the command.
    // Otherwise a click of IDCANCEL goes to OnCancel, and a click of IDOK (Enter where no other
    // command comes of it) to the default button's command, or to OnOK where IDOK is the default.
    virtual bool OnCommand(UINT id, UINT code);
    // WM_CTLCOLOR* of every control type: a brush, or null for the dialog's usual colours.
    virtual HBRUSH OnCtlColor(HDC dc, HWND control, UINT controlType);
    // A message the dialog handles itself: set handled and return the dialog procedure's result.
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    // For messages whose result a dialog procedure cannot return directly (WM_NCHITTEST,
    // WM_ERASEBKGND, WM_QUERYNEWPALETTE, ...): stores the result and reports "handled".
    INT_PTR SetMessageResult(LRESULT result);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR ReflectDrawItem(WPARAM wParam, LPARAM lParam);
    bool DispatchCommand(UINT id, UINT code);
    BOOL InitDialog();
    BOOL FocusDefaultButton(BOOL initResult);
    void ClickDefaultButton();

    UINT templateId_;
    HWND parent_;
};

// The CTLCOLOR_ type of a WM_CTLCOLOR* message, or -1 for another message.
int CtlColorTypeOf(UINT message);

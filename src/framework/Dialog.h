#pragma once
// Modal dialogs from templates of the framework resource handle. The dialog procedure stores
// `this` at WM_INITDIALOG and hands every message to the virtual handlers; a page's "message
// map" is one switch in its own OnMessage.
#include <windows.h>

class CDialog {
public:
    explicit CDialog(UINT templateId, HWND parent = nullptr);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog's own modal loop; the value given to EndDialog, or -1 when the dialog
    // could not be created.
    INT_PTR DoModal();
    void EndDialog(INT_PTR result);
    HWND GetSafeHwnd() const { return window_; }

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // A message the dialog handles itself: set handled and return the dialog procedure's result.
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    HWND window_ = nullptr;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    UINT templateId_;
    HWND parent_;
};

// The class library's dialog with background support; the pages' kits build on it.
class CDialogEx : public CDialog {
public:
    using CDialog::CDialog;
};

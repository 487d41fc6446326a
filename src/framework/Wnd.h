#pragma once
// A window that our code extends: controls of a dialog template attached by subclassing, or
// controls created at run time. Messages reach the virtual WindowProc; Default() hands the
// current message to the control's own window procedure.
#include <windows.h>
#include <string>

// Messages a dialog reflects back to the control that caused them (the usual OCM_ numbering).
constexpr UINT kReflectBase = WM_USER + 0x1c00;
constexpr UINT kReflectedDrawItem = kReflectBase + WM_DRAWITEM;

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Attaches to an existing window (PreSubclassWindow runs first). FALSE when already
    // attached or the window does not exist.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT controlId, HWND parent);
    // Creates a child window of a system class and attaches to it; the object then destroys
    // the window when it goes.
    BOOL CreateChild(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect, HWND parent,
                     UINT controlId, DWORD exStyle = 0);
    // Detaches without destroying the window.
    HWND UnsubclassWindow();

    HWND GetSafeHwnd() const { return window_; }
    HWND GetParent() const { return ::GetParent(window_); }
    UINT GetDlgCtrlID() const { return static_cast<UINT>(::GetDlgCtrlID(window_)); }
    std::wstring GetWindowText() const;
    void SetWindowText(const std::wstring& text);
    void ModifyStyle(DWORD remove, DWORD add);
    void Invalidate(BOOL erase = TRUE);
    void ShowWindow(int command);
    void EnableWindow(BOOL enable);
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // The object attached to a window, or null.
    static CWnd* FromHandlePermanent(HWND window);

protected:
    virtual void PreSubclassWindow();
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The current message, processed by the window's own procedure.
    LRESULT Default();

    HWND window_ = nullptr;

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR refData);
    BOOL Attach(HWND window);

    bool ownsWindow_ = false;
    UINT currentMessage_ = 0;
    WPARAM currentWParam_ = 0;
    LPARAM currentLParam_ = 0;
};

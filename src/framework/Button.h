#pragma once
// A push button; owner-drawn buttons get their WM_DRAWITEM reflected back by the dialog.
#include "framework/Wnd.h"

class CButton : public CWnd {
public:
    BOOL Create(const wchar_t* caption, DWORD style, const RECT& rect, HWND parent, UINT controlId) {
        return CreateChild(L"BUTTON", caption, style, rect, parent, controlId);
    }

protected:
    // Called for the reflected WM_DRAWITEM of an owner-drawn button.
    virtual void DrawItem(const DRAWITEMSTRUCT&) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kReflectedDrawItem) {
            DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

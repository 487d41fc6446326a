/*
 * Wraps the system's STATIC window class; Create hands its arguments on to CreateChild.
 */
#pragma once
// A static text control.
#include "framework/Wnd.h"

class CStatic : public CWnd {
public:
    BOOL Create(const wchar_t* text, DWORD style, const RECT& rect, HWND parent, UINT controlId) {
        return CreateChild(L"STATIC", text, style, rect, parent, controlId);
    }
};

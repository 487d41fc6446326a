/*
 * Sends the selection and caret messages; SetSel(0, -1) selects the whole text.
 */
#pragma once
// A single-line edit control.
#include "framework/Wnd.h"

class CEdit : public CWnd {
public:
    void SetSel(int start, int end) { Send(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end)); }
    void ScrollCaret() { Send(EM_SCROLLCARET); }
};

#pragma once
// Data exchange between a dialog's controls and its members, run by UpdateData.
#include <windows.h>
#include <string>

class CWnd;

struct CDataExchange {
    HWND dialog;
    BOOL saveAndValidate;  // TRUE: controls to members; FALSE: members to controls
};

// Attaches the object to the dialog's control the first time (whichever direction).
void DDX_Control(CDataExchange* dx, UINT controlId, CWnd& control);
// The control's window text and a string member.
void DDX_Text(CDataExchange* dx, UINT controlId, std::wstring& value);

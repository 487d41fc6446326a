#pragma once
// Every message box of the program goes through here, so the diagnostic log holds its text,
// caption, flags and the answer (or why it could not be shown).
#include <windows.h>

// language 0 is the neutral language, as MessageBoxW uses.
int ShowLoggedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type, WORD language = 0);

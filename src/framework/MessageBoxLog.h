#pragma once
// Every message box of the program goes through here, so the diagnostic log holds its text,
// caption, flags and the answer (or why it could not be shown).
//
// A quiet run never waits for a person: once quiet mode is on, a box is not shown but written
// to the log and answered with its default button, and the run goes on as after that answer.
#include <windows.h>

// language 0 is the neutral language, as MessageBoxW uses.
int ShowLoggedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type, WORD language = 0);

// A question whose Yes removes something (MB_YESNO): shown as ShowLoggedMessageBox shows it,
// but in quiet mode answered No, whatever its default: nothing is removed without being asked.
int AskBeforeRemoving(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// The process-wide quiet switch; start-up sets it as soon as it knows the mode. Turning it on
// also suppresses the system's own boxes (SuppressSystemErrorBoxes).
void SetQuietMode(bool quiet);
bool IsQuietMode();

// The system's "no disk in drive" and file-open error boxes are not shown for this process, its
// calling thread and the programs it starts: the call that met the error fails instead. For a
// run that nobody watches.
void SuppressSystemErrorBoxes();

// The answer a box of this type gets in quiet mode: its default button, except that a box
// whose default is to try again is cancelled (nothing changes between two unanswered asks).
int QuietAnswer(UINT type);

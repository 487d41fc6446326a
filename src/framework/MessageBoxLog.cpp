/*
 * Shows message boxes and logs what they said and how they were answered, or answers them itself
 * when nobody is there to do so. The one shared state is g_quietMode, which SetQuietMode sets and
 * the two asking functions test first. In quiet mode the answer is worked out from the type flags
 * alone: Buttons gives the button set, DefaultButton picks from it, and QuietAnswer replaces a
 * default that would repeat the failed step.
 */
#include "framework/MessageBoxLog.h"

#include "framework/DiagnosticLog.h"
#include "framework/StringTools.h"

#include <shlwapi.h>
#include <string>
#include <vector>

namespace {
// Written once by start-up on the main thread before any other thread runs.
bool g_quietMode = false;

const wchar_t* AnswerName(int answer) {
    switch (answer) {
    case IDOK: return L"OK";
    case IDCANCEL: return L"Cancel";
    case IDABORT: return L"Abort";
    case IDRETRY: return L"Retry";
    case IDIGNORE: return L"Ignore";
    case IDYES: return L"Yes";
    case IDNO: return L"No";
    case IDTRYAGAIN: return L"Try Again";
    case IDCONTINUE: return L"Continue";
    default: return L"none";
    }
}

// The buttons of each button set, left to right, as the system lays them out.
std::vector<int> Buttons(UINT type) {
    // The mask drops the icon and default-button bits. MB_OK and unknown sets end in the default
    // case, so the list is never empty and DefaultButton may call front().
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
    }
}

bool Has(const std::vector<int>& buttons, int button) {
    for (int candidate : buttons)
        if (candidate == button) return true;
    return false;
}

std::wstring FlagsText(UINT type) {
    wchar_t flags[16];
    // The longest result, "0x" with eight digits and the null, takes 11 of the 16 units.
    wnsprintfW(flags, 16, L"0x%X", type);
    return flags;
}

std::wstring BoxDescription(const wchar_t* text, const wchar_t* caption, UINT type) {
    return L"caption " + LogQuote(caption ? caption : L"") + L", flags " + FlagsText(type) + L", text " +
           LogQuote(text ? text : L"");
}

int DefaultButton(UINT type) {
    const std::vector<int> buttons = Buttons(type);
    // A default beyond the last button falls back to the first, as the system does.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int AnswerQuietly(const wchar_t* text, const wchar_t* caption, UINT type) {
    DiagnosticLog::Write(L"box not shown (quiet mode): " + BoxDescription(text, caption, type));
    const int answer = QuietAnswer(type);
    DiagnosticLog::Write(std::wstring(L"box answered: ") + AnswerName(answer) +
                         (answer == DefaultButton(type)
                              ? L" (its default button, quiet mode)"
                              : L" (in quiet mode instead of its default: nobody removes the cause, so trying again "
                                L"would ask for ever)"));
    return answer;
}
}  // namespace

// The quiet answer is IDNO even for a type without a No button, so callers must treat it as a
// refusal.
int AskBeforeRemoving(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
    if (!g_quietMode) return ShowLoggedMessageBox(owner, text, caption, type);
    DiagnosticLog::Write(L"box not shown (quiet mode): " + BoxDescription(text, caption, type));
    DiagnosticLog::Write(L"box answered: No (in quiet mode whatever its default: its Yes would remove what nobody asked to remove)");
    return IDNO;
}

void SetQuietMode(bool quiet) {
    g_quietMode = quiet;
    // Turning quiet mode off leaves the system's error boxes suppressed; nothing here restores the
    // former modes.
    if (!quiet) return;
    SuppressSystemErrorBoxes();
    DiagnosticLog::Write(L"the system's critical-error and file-open boxes are suppressed");
}

void SuppressSystemErrorBoxes() {
    const UINT quietErrors = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
    // The process mode is inherited by the programs the setup starts; the thread mode covers
    // this thread whatever the process mode says.
    SetErrorMode(GetErrorMode() | quietErrors);
    SetThreadErrorMode(GetThreadErrorMode() | quietErrors, nullptr);
}

bool IsQuietMode() { return g_quietMode; }

int QuietAnswer(UINT type) {
    const std::vector<int> buttons = Buttons(type);
    const int defaultButton = DefaultButton(type);
    // Retry/Cancel gives Cancel. Abort/Retry/Ignore with Retry as its default has no Cancel and
    // gives Abort.
    if (defaultButton == IDRETRY || defaultButton == IDTRYAGAIN) {
        if (Has(buttons, IDCANCEL)) return IDCANCEL;
        if (Has(buttons, IDABORT)) return IDABORT;
    }
    return defaultButton;
}

int ShowLoggedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type, WORD language) {
    if (g_quietMode) return AnswerQuietly(text, caption, type);
    // Logged before the call, which blocks until the box is closed, so the text is on record even
    // if the program ends while the box is open.
    DiagnosticLog::Write(L"box shown: " + BoxDescription(text, caption, type));
    int answer = MessageBoxExW(owner, text, caption, type, language);
    // MessageBoxExW returns 0 when it fails, and that 0 goes to the caller, who must not take it
    // for a button.
    if (answer == 0) {
        DiagnosticLog::WriteError(L"box could not be shown", GetLastError());
    } else {
        DiagnosticLog::Write(std::wstring(L"box answered: ") + AnswerName(answer));
    }
    return answer;
}

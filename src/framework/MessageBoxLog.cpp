#include "MessageBoxLog.h"

#include "DiagnosticLog.h"

#include <cwchar>
#include <string>

namespace {
const wchar_t* AnswerName(int answer) {
    switch (answer) {
    case IDOK: return L"OK";
    case IDCANCEL: return L"Cancel";
    case IDABORT: return L"Abort";
    case IDRETRY: return L"Retry";
    case IDIGNORE: return L"Ignore";
    case IDYES: return L"Yes";
    case IDNO: return L"No";
    default: return L"none";
    }
}
}  // namespace

int ShowLoggedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type, WORD language) {
    wchar_t flags[16];
    swprintf(flags, 16, L"0x%X", type);
    DiagnosticLog::Write(L"box shown: caption " + LogQuote(caption ? caption : L"") + L", flags " + flags + L", text " +
                         LogQuote(text ? text : L""));
    int answer = MessageBoxExW(owner, text, caption, type, language);
    if (answer == 0) {
        DiagnosticLog::Write(L"box could not be shown, error " + std::to_wstring(GetLastError()));
    } else {
        DiagnosticLog::Write(std::wstring(L"box answered: ") + AnswerName(answer));
    }
    return answer;
}

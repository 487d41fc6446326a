#pragma once
// The journal the tests read: every sample program of the medium appends its exact command line
// to the file named by TOLV_STUB_JOURNAL, one UTF-8 line per run. The stand-in program also
// records how it was asked to show its window in the file named by TOLV_STUB_WINDOW_JOURNAL.
#include <string>

class CommandJournal {
public:
    // Does nothing when the variable is not set or the file cannot be opened.
    static void Append(const std::wstring& line);
    // The same for the journal the variable names.
    static void AppendTo(const wchar_t* variable, const std::wstring& line);

private:
    static std::wstring JournalPath(const wchar_t* variable);
};

#pragma once
// The journal the tests read: every sample program of the medium appends its exact command line
// to the file named by TOLV_STUB_JOURNAL, one UTF-8 line per run.
#include <string>

class CommandJournal {
public:
    // Does nothing when the variable is not set or the file cannot be opened.
    static void Append(const std::wstring& line);

private:
    static std::wstring JournalPath();
    static std::string ToUtf8(const std::wstring& text);
};

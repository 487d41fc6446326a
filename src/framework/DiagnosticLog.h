#pragma once
// The support log: UTF-8 lines with time, process and thread, appended so that several runs
// (and a second instance) stay readable in one file. install.log is a different, fixed format.
#include <windows.h>

#include <string>

class DiagnosticLog {
public:
    // The temporary folder + the program's file name without extension + ".log".
    static std::wstring DefaultPath();
    // Opens (creating) the log for appending and writes a run header; false when it cannot.
    static bool Open(const std::wstring& path);
    static void Close();
    static void Write(const std::wstring& line);
    // "what, error N": a failure with the system's error code, in the one form the log uses.
    static void WriteError(const std::wstring& what, DWORD error);
};

// Quotes a text for a log line: control characters become escapes, so one entry is one line.
std::wstring LogQuote(const std::wstring& text);

// "error N", for a line that says more after the error code.
std::wstring ErrorText(DWORD error);

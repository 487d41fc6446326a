#pragma once
// The runners that start the medium's programs and wait for them (without a time limit).
// 1 success, 0 failure; a child that starts and ends counts as success, whatever its exit code.
// A command line that does not fit the runner's buffer is refused with 0, never cut.
#include <windows.h>

#include <string>

// Q path Q " -passive -norestart"; progress to the page; missing file: box 2005, 0.
int RunPassivePackage(const std::wstring& path, HWND page);
// Q path Q " -q -norestart", hidden; progress to the page; missing file: box 2005, 0.
int RunQuietRedist(const std::wstring& path, HWND page);
// Q path Q arguments; progress to the page; missing file: box 2005, 0.
int RunPackageWithArgs(HWND page, const std::wstring& path, const std::wstring& arguments);
// Q path Q, the product property list, " -q"; hidden; no progress; missing file: box 2005, 0.
int RunWithProductProperties(const std::wstring& path, HWND page);
// Q path Q arguments; hidden; a missing file is not run and counts as success.
int RunHiddenCommand(const std::wstring& path, const std::wstring& arguments);
// The system's regsvr32 (by its full path) with Q dll Q " -s"; a missing DLL counts as success.
int RegisterServerDll(const std::wstring& dllPath);

// Starts the command line (in a buffer of bufferUnits, refused when it does not fit) and waits
// for the child without a time limit; false when it does not fit or cannot start. A program
// path names the program by its full path; without one the first word of the line does.
bool StartAndWait(const std::wstring& commandLine, bool hidden, size_t bufferUnits, const std::wstring& program = L"");

// The product properties given to the settings tool, each piece after one blank, ending in " -q".
std::wstring ProductPropertyList();
// A value in double quotes that a child's command-line parser reads back as one argument.
std::wstring QuoteArgument(const std::wstring& value);

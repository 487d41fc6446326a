#pragma once
// The runners that start the medium's programs and wait for them (without a time limit).
// 1 when the child ran to its end, 0 when it is missing or could not start. A command line that
// does not fit the runner's buffer is refused with 0, never cut.
//
// The child's exit code: a caller that judges it (a fatal step) passes a ChildExit and decides
// with IsSuccessExitCode. A caller that passes none only wants 1/0, so the child's failure is
// not fatal there: an error code is kept as a warning of the run. A child asking for a restart
// (3010, 1641) is remembered in RestartNeeded either way.
#include "config/InstallRequest.h"

#include <windows.h>

#include <string>

// What became of a runner's child.
struct ChildExit {
    bool ran = false;      // started and ended (its exit code is below)
    DWORD exitCode = 0;
    bool missing = false;  // the program file is not there: the caller tells (text 2005)
};

// Q path Q " -passive -norestart"; progress to the page; missing file: 0, for the caller to tell.
int RunPassivePackage(const std::wstring& path, HWND page, ChildExit* child = nullptr);
// Q path Q " -q -norestart", hidden; progress to the page; missing file: 0, for the caller to tell.
int RunQuietRedist(const std::wstring& path, HWND page, ChildExit* child = nullptr);
// Q path Q arguments; progress to the page; missing file: 0, for the caller to tell.
int RunPackageWithArgs(HWND page, const std::wstring& path, const std::wstring& arguments, ChildExit* child = nullptr);
// Q path Q, the product property list, " -q"; hidden; no progress; missing file: 0, for the
// caller to tell.
// The properties are those of the request; without one, of the configuration as it is now.
int RunWithProductProperties(const std::wstring& path, HWND page, ChildExit* child = nullptr);
int RunWithProductProperties(const InstallRequest& request, const std::wstring& path, ChildExit* child = nullptr);
// Q path Q arguments; hidden; a missing file is not run and counts as success.
int RunHiddenCommand(const std::wstring& path, const std::wstring& arguments, ChildExit* child = nullptr);
// The system's regsvr32 (by its full path) with Q dll Q " -s"; a missing DLL counts as success.
int RegisterServerDll(const std::wstring& dllPath, ChildExit* child = nullptr);

// Starts the command line (in a buffer of bufferUnits, refused when it does not fit) and waits
// for the child without a time limit; false when it does not fit or cannot start. A program
// path names the program by its full path; without one the first word of the line does. The
// child's exit code goes to exitCode when one is given.
bool StartAndWait(const std::wstring& commandLine, bool hidden, size_t bufferUnits, const std::wstring& program = L"",
                  DWORD* exitCode = nullptr);

// The product properties given to the settings tool, each piece after one blank, ending in " -q".
std::wstring ProductPropertyList(const InstallRequest& request);
// A value in double quotes that a child's command-line parser reads back as one argument.
std::wstring QuoteArgument(const std::wstring& value);

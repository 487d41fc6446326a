#pragma once
// A copy of the setup medium in a folder of its own, and the window driver, for tests that
// run the real Setup.exe.
#include "TestSupport.h"

#include <string>

struct DriverResult {
    DWORD exitCode = ~0u;
    std::wstring caption;
    std::wstring text;
};

// Runs WindowDriver.exe with the given arguments and reads what it printed.
DriverResult RunDriver(const std::wstring& arguments);
// Waits for a message box of the process, records it and presses the button.
DriverResult AnswerBox(DWORD processId, const wchar_t* button);

// Cancels whatever page of the wizard the process shows (the failure page that follows too)
// until it ends; its exit code, ~0u when it did not end in time (it is then ended).
DWORD CancelWizardPages(ChildProcess& setup, DWORD timeoutMs);

class SetupMedium {
public:
    explicit SetupMedium(const std::wstring& name);

    void WriteSetupIni(const std::string& content);
    void ReplaceResourceLibrary(const std::wstring& source);
    void RemoveResourceLibrary();
    // A file of the medium that is no program: starting it fails, without a box.
    void AddBrokenProgram(const std::wstring& relative);

    std::wstring SetupPath() const { return folder_.File(L"Setup.exe"); }
    std::wstring Folder() const { return folder_.Path(); }
    std::wstring LogPath() const { return folder_.File(L"diagnostic.log"); }
    // The command line: the program's path quoted, the arguments, and the diagnostic log's switch.
    std::wstring CommandLine(const std::wstring& arguments) const;

    bool Start(const std::wstring& arguments) { return process_.Start(CommandLine(arguments)); }
    ChildProcess& Process() { return process_; }
    // Waits for the run to end; ~0u when it did not end in time (it is then ended).
    DWORD WaitForExit(DWORD timeoutMs = 20000);
    DWORD CancelWizard(DWORD timeoutMs = 30000) { return CancelWizardPages(process_, timeoutMs); }

    std::string Log() const { return ReadBytes(LogPath()); }
    bool LogContains(const std::string& text) const { return Log().find(text) != std::string::npos; }

private:
    TempFolder folder_;
    ChildProcess process_;
};

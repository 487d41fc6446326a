#pragma once
// An administrator's double click starts the program with the non-elevated half of the
// administrator's token. The wizards then start the program again through the elevation prompt
// and end with the elevated copy's exit code.
#include <windows.h>

#include <string>

enum class AdministratorVerdict {
    Proceed,          // the token has the rights
    RestartElevated,  // an administrator, not elevated: ask for elevation and run again
    Refuse,           // text 2009: not an administrator, a quiet run, or the restarted copy itself
};

class ElevatedRestart {
public:
    // What start-up does with the token probes' answers.
    static AdministratorVerdict Decide(int runAsAdministrator, int nonElevatedAdministrator, bool quiet,
                                       bool restartedCopy);
    // The exit code when the elevated copy could not be started: 1602 for a declined prompt.
    static int ExitCodeWhenNotStarted(DWORD error);
    // True when the parent process runs this same program file: this is the copy a restart
    // started, and if it still lacks the rights another restart would only repeat it.
    static bool IsRestartedCopy();

    // Starts the program file with the "runas" verb and the parameters, and waits for it.
    // False when it did not start; Error() then says why.
    bool Run(const std::wstring& parameters);
    DWORD Error() const { return error_; }
    DWORD ExitCode() const { return exitCode_; }

private:
    DWORD error_ = ERROR_SUCCESS;
    DWORD exitCode_ = 0;
};

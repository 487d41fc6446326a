#pragma once
// The uninstaller's command line: /quiet (no window at all), /norestart (accepted: it never
// restarts anyway), LOG=file (the diagnostic log), TARGETDIR=folder (the installed folder the
// removal is for) and /check (plan the removal and say by the exit code whether it would be
// refused; nothing is removed). Other words are ignored and logged.
#include <string>
#include <vector>

struct UninstallOptions {
    bool quiet = false;
    bool noRestart = false;
    bool checkOnly = false;
    std::wstring logPath;  // empty: the default place
    std::wstring installedFolder;  // empty: the folder install.log names
    std::vector<std::wstring> ignored;

    // The process command line, the program's own name first.
    static UninstallOptions Parse(const std::wstring& commandLine);
};

#pragma once
// The uninstaller's command line: /quiet (no window at all), /norestart (accepted: it never
// restarts anyway) and LOG=file (the diagnostic log). Other words are ignored and logged.
#include <string>
#include <vector>

struct UninstallOptions {
    bool quiet = false;
    bool noRestart = false;
    std::wstring logPath;  // empty: the default place
    std::vector<std::wstring> ignored;

    // The process command line, the program's own name first.
    static UninstallOptions Parse(const std::wstring& commandLine);
};

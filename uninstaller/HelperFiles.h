#pragma once
// The files handed to the uninstaller. The removal copies it with install.log and the resource
// library into the temporary folder: all three go (the program itself at the next restart, as
// it is running). The roll-back starts it from the setup medium with a copy of install.log
// beside it: only that copy goes, the medium stays whole.
#include <string>

class HelperFiles {
public:
    static bool RunsFromTemporaryFolder(const std::wstring& programFolder);
    // True when everything to remove is gone (or scheduled, for the running program).
    static bool Remove(const std::wstring& programFolder);
};

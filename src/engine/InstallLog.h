#pragma once
// install.log in TargetDir: what the setup program itself created, for the uninstaller.
#include <string>

namespace CGlobalUtils {
// Appends one entry; reports nothing to its callers (see InstallLogEntryLost).
void WriteInstallLog(const std::wstring& text);
// Creates every missing folder of the path that a backslash ends; 0 at the first that fails.
int CreateDirectoryTree(const std::wstring& path);
}  // namespace CGlobalUtils

// Set when an entry could not be written although the destination existed: the log no longer
// records everything the setup created, so the installation cannot count as complete.
extern bool InstallLogEntryLost;

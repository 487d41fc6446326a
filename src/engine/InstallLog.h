#pragma once
// What install.log's writer remembers between entries (the writer itself is
// CGlobalUtils::WriteInstallLog, which reports nothing to its callers).

// Set when an entry could not be written although the destination existed: the log no longer
// records everything the setup created, so the installation cannot count as complete.
extern bool InstallLogEntryLost;

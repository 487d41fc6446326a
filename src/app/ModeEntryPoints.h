#pragma once
// The run modes that start-up chooses between. The application object's RunQuietInstall is
// the fourth.

// Removes the installed product from TargetDir: 1 when the uninstaller was started (and, where
// a quiet run waited for it, it removed everything), 0 otherwise. A folder without the files
// of an installation fails at once, before anything is run.
int RunUninstall();
// The exit code of the run after RunUninstall: the uninstaller's own where a quiet run waited
// for it, 0 where the uninstaller was started and not waited for, 1603 where it did not start
// or where kvrunist.exe or msiexec failed; 3010 where a step asked for a restart.
int UninstallExitCode();
// The page chains; they set the process exit code themselves.
void RunInstallWizard();
void RunMaintenanceWizard();

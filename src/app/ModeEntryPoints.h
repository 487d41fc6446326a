#pragma once
// The run modes that start-up chooses between. The application object's RunQuietInstall is
// the fourth.

// Removes the installed product from TargetDir: 1 when the uninstaller was started, 0 otherwise.
int RunUninstall();
// The page chains; they set the process exit code themselves.
void RunInstallWizard();
void RunMaintenanceWizard();

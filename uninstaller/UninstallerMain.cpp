// TUninstall.exe: undoes what install.log beside it records.
#include "framework/SafeDllLoading.h"
#include "uninstaller/UninstallOptions.h"
#include "uninstaller/UninstallRun.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    RestrictDllSearchPath();
    UninstallRun run(UninstallOptions::Parse(GetCommandLineW()));
    return run.Execute();
}

// TUninstall.exe: undoes what install.log beside it records.
#include "SafeDllLoading.h"
#include "UninstallOptions.h"
#include "UninstallRun.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    RestrictDllSearchPath();
    UninstallRun run(UninstallOptions::Parse(GetCommandLineW()));
    return run.Execute();
}

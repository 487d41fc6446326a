#include "TolvInstallerApp.h"

#include "DiagnosticLog.h"

int CTolvInstallerApp::RunQuietInstall() {
    DiagnosticLog::Write(L"the quiet install is not built yet: nothing was installed");
    return 0;
}

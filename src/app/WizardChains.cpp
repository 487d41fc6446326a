#include "ModeEntryPoints.h"

#include "DiagnosticLog.h"
#include "ExitCodes.h"
#include "WinApp.h"

namespace {
void ReportChainNotBuilt(const wchar_t* chain) {
    DiagnosticLog::Write(std::wstring(L"the ") + chain + L" is not built yet: nothing was shown or installed");
    if (CWinApp* app = AfxGetApp()) app->SetExitCode(kExitFatalFailure);
}
}  // namespace

void RunInstallWizard() { ReportChainNotBuilt(L"install wizard"); }

void RunMaintenanceWizard() { ReportChainNotBuilt(L"maintenance wizard"); }

#include "ModeEntryPoints.h"

#include "DiagnosticLog.h"

int RunUninstall() {
    DiagnosticLog::Write(L"the uninstall sequence is not built yet: nothing was removed");
    return 0;
}

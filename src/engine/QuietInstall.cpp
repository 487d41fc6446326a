#include "engine/QuietInstall.h"

#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/ExistingInstallation.h"
#include "engine/InstallSequence.h"
#include "engine/UninstallRegistration.h"
#include "framework/DiagnosticLog.h"
#include "framework/StringTools.h"

int RunQuietInstall(InstallRequest request, InstallSink& sink) {
    // One installation per machine: a second folder would take over the machine-wide keys and
    // the shell extension, and the first could then never be removed alone.
    const std::wstring installedElsewhere = ExistingInstallation::FolderOtherThan(request.destination);
    if (!installedElsewhere.empty()) {
        DiagnosticLog::Write(L"quiet install stopped: the product is installed in " + LogQuote(installedElsewhere) +
                             L"; remove it there first. Nothing was written or started");
        return 0;
    }
    if (ExistingInstallation::IsIn(request.destination)) {
        request.maintenanceChoice = kMaintenanceInstallAgain;
        ChooseMaintenance(kMaintenanceInstallAgain);
        DiagnosticLog::Write(L"the product is installed in " + LogQuote(request.destination) + L": it is installed again");
    }
    sink.Started();
    const InstallMachine machine = InstallPlan::ThisMachine();
    if (RunInstallSteps(InstallPlan::Build(request, machine), request, machine, sink)) {
        sink.Finished(true);
        return 1;
    }
    sink.Finished(false);
    // Nobody waits for a person here, so the uninstaller is waited for: when the run ends the
    // machine is as it was.
    RollBackInstallation(/*waitForUninstaller=*/true);
    return 0;
}

#include "engine/QuietInstall.h"

#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/ExistingInstallation.h"
#include "engine/InstallSequence.h"
#include "engine/UninstallRegistration.h"
#include "framework/DiagnosticLog.h"
#include "framework/StringTools.h"

namespace {
// Nobody watches a quiet install: what its steps report goes to the diagnostic log.
class QuietInstallLog : public InstallSink {
public:
    void Started() override {}
    void StepBegun(const InstallStep&) override {}
    void StepDone(const InstallStep&) override {}
    void Warning(const InstallStep&, const std::wstring&) override {}  // the warning's own line is written
    void RestartAsked(const InstallStep&, DWORD) override {}           // and the restart request's
    void Failed(const InstallStep&, const std::wstring&, const std::wstring& reason) override {
        DiagnosticLog::Write(L"quiet install stopped: " + reason + L" failed; rolling back");
    }
    void Finished(bool succeeded) override {
        if (succeeded) DiagnosticLog::Write(L"quiet install finished");
    }
};
}  // namespace

int RunQuietInstall(InstallRequest request) {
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
    CGlobalUtils::WriteSetupRegistryKey(request);
    QuietInstallLog log;
    const InstallMachine machine = InstallPlan::ThisMachine();
    if (RunInstallSteps(InstallPlan::Build(request, machine), request, machine, log)) {
        log.Finished(true);
        return 1;
    }
    // Nobody waits for a person here, so the uninstaller is waited for: when the run ends the
    // machine is as it was.
    RollBackInstallation(/*waitForUninstaller=*/true);
    return 0;
}

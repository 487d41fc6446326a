// The quiet install: the install sequence's steps for a command line, without pages or failure
// boxes of its own; the uninstall entry as the wizard writes it, shortcuts with SHORTCUTS=1. It
// stops at the first fatal failure and, as the wizard does, has the uninstaller undo what was
// installed up to there.
#include "engine/QuietInstall.h"

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/DestinationRecord.h"
#include "engine/ExistingInstallation.h"
#include "engine/InstallationDigests.h"
#include "engine/InstallationManifest.h"
#include "engine/InstallLog.h"
#include "engine/InstallSequence.h"
#include "engine/MsiRunner.h"
#include "engine/ProcessRunners.h"
#include "engine/TargetDirCheck.h"
#include "engine/UninstallRegistration.h"
#include "framework/DiagnosticLog.h"
#include "framework/StringTools.h"

namespace {
// Nobody waits for a person here, so the uninstaller is waited for: when the run ends the
// machine is as it was.
int Stop(const std::wstring& step) {
    DiagnosticLog::Write(L"quiet install stopped: " + step + L" failed; rolling back");
    RollBackInstallation(/*waitForUninstaller=*/true);
    return 0;
}

bool WantsShortcuts(const SwitchMap& switches) {
    auto shortcuts = switches.find(L"SHORTCUTS");
    return shortcuts != switches.end() && shortcuts->second == L"1";
}

void ApplySwitches(const SwitchMap& switches) {
    auto target = switches.find(L"TARGETDIR");
    if (target != switches.end()) TargetDir = TargetDirFromSwitch(target->second);
    auto num = switches.find(L"NUM");
    if (num != switches.end()) NUM = NumFromSwitch(num->second);
    DiagnosticLog::Write(L"quiet install to " + LogQuote(TargetDir) + L", NUM " + DecimalText(NUM));
}
}  // namespace

int RunQuietInstall(const SwitchMap& commandLineMap) {
    const std::wstring s = SetupFolder();
    const std::wstring msi = s + L"\\Msi\\";
    const std::wstring files = s + L"\\files\\";
    ApplySwitches(commandLineMap);
    // The pages' rules hold here too, before anything is written or started. A refused
    // destination is not rolled back: the setup key may still name an earlier installation.
    if (!CheckQuietTargetDir()) {
        DiagnosticLog::Write(L"quiet install stopped: the destination is refused, nothing was written or started");
        return 0;
    }
    // One installation per machine: a second folder would take over the machine-wide keys and
    // the shell extension, and the first could then never be removed alone.
    const std::wstring installedElsewhere = ExistingInstallation::FolderOtherThan(TargetDir);
    if (!installedElsewhere.empty()) {
        DiagnosticLog::Write(L"quiet install stopped: the product is installed in " + LogQuote(installedElsewhere) +
                             L"; remove it there first. Nothing was written or started");
        return 0;
    }
    if (ExistingInstallation::IsIn(TargetDir)) {
        MaintenanceChoice = kMaintenanceInstallAgain;
        DiagnosticLog::Write(L"the product is installed in " + LogQuote(TargetDir) + L": it is installed again");
    }
    CGlobalUtils::WriteSetupRegistryKey();
    InstallLogEntryLost = false;
    NoteUninstExeBeforeInstalling();
    if (!DestinationRecord::RecordAndCreateDestination()) return Stop(L"making the destination folder");
    if (!InstallationDigests::SecureRecord()) return Stop(L"checking install.record");

    if (WOW64 == 0 && !InstallRedistributable(msi + L"vcredist_x86_10.exe", nullptr, SuccessRule::NewerVersionIsSuccess))
        return Stop(L"vcredist_x86_10.exe");
    if (Is64BitOs && !InstallRedistributable(msi + L"vcredist_x64_10.exe", nullptr, SuccessRule::NewerVersionIsSuccess))
        return Stop(L"vcredist_x64_10.exe");
    if (!RunMsiPackage(msi + (WOW64 == 0 ? L"msxml6.msi" : L"msxml6_x64.msi"), nullptr)) return Stop(L"the XML parser package");
    if (MaintenanceChoice == kMaintenanceChange || MaintenanceChoice == kMaintenanceInstallAgain) RunSideComponentInstaller(s);
    if (!InstallPassivePackage(files + L"tolv_global.exe", nullptr)) return Stop(L"tolv_global.exe");
    if (!InstallPassivePackage(files + L"tolv_local.exe", nullptr)) return Stop(L"tolv_local.exe");
    std::wstring failedItem;
    if (!InstallSelectedComponents(s, nullptr, failedItem)) return Stop(failedItem);
    if (!InstallPassivePackage(files + L"tolv_help.exe", nullptr)) return Stop(L"tolv_help.exe");
    if (!InstallPassivePackage(files + L"tolv_encryption.exe", nullptr)) return Stop(L"tolv_encryption.exe");
    if (MaintenanceChoice == kMaintenanceFreshInstall) RunSideComponentInstaller(s);
    // A sub-installer may have taken the destination away; the copies below then say so.
    if (!CGlobalUtils::PathExists(TargetDir)) DiagnosticLog::Write(L"the destination folder is gone");
    std::wstring failedFile;
    if (!CopySetupFiles(s, &failedFile)) return Stop(L"copying " + failedFile);
    if (!InstallationManifest::Write()) return Stop(L"writing install.manifest");
    if (!InstallShellExtension()) return Stop(L"registering dwgthumb.dll");
    if (InstallLogEntryLost) return Stop(L"writing install.log");
    // The automation server is registered only for the settings the product ships with it.
    if ((NUM == 1 || NUM == 44) && !RunHiddenCommand(TargetDir + L"\\tolv.exe", L" -Regserver -nologo"))
        return Stop(L"registering tolv.exe");
    std::wstring tool;
    if (!RunSettingsTool(s, tool)) return Stop(tool);
    // Deployment and inventory tools find the product only by its entry, so a quiet install
    // registers it as the wizard does; shortcuts stay a person's choice.
    CGlobalUtils::RegisterUninstallEntry(WantsShortcuts(commandLineMap));
    if (InstallLogEntryLost) return Stop(L"writing install.log");
    if (!InstallationManifest::Write()) return Stop(L"writing install.manifest");
    if (!InstallationDigests::StoreInstallLog()) return Stop(L"keeping the digest of install.log");
    DeleteUninstExeTheInstallationWrote();
    DiagnosticLog::Write(L"quiet install finished");
    return 1;
}

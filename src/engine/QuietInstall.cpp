// The quiet install: the install sequence's steps for a command line, without pages, failure
// boxes of its own, uninstall entry or shortcuts. It stops at the first fatal failure.
#include "TolvInstallerApp.h"

#include "CommandLine.h"
#include "DestinationRecord.h"
#include "DiagnosticLog.h"
#include "GlobalUtils.h"
#include "InstallSequence.h"
#include "MsiRunner.h"
#include "ProcessRunners.h"
#include "SetupConfig.h"
#include "SetupEnvironment.h"

namespace {
int Stop(const wchar_t* step) {
    DiagnosticLog::Write(std::wstring(L"quiet install stopped: ") + step + L" failed");
    return 0;
}

void ApplySwitches(const SwitchMap& switches) {
    auto target = switches.find(L"TARGETDIR");
    if (target != switches.end()) TargetDir = TargetDirFromSwitch(target->second);
    auto num = switches.find(L"NUM");
    if (num != switches.end()) NUM = NumFromSwitch(num->second);
    DiagnosticLog::Write(L"quiet install to " + LogQuote(TargetDir) + L", NUM " + std::to_wstring(NUM));
}
}  // namespace

int CTolvInstallerApp::RunQuietInstall() {
    const std::wstring s = SetupFolder();
    const std::wstring msi = s + L"\\Msi\\";
    const std::wstring files = s + L"\\files\\";
    ApplySwitches(CommandLineMap);
    CGlobalUtils::WriteSetupRegistryKey();
    if (!DestinationRecord::RecordAndCreateDestination()) return Stop(L"making the destination folder");

    if (WOW64 == 0 && !RunQuietRedist(msi + L"vcredist_x86_10.exe", nullptr)) return Stop(L"vcredist_x86_10.exe");
    if (Is64BitOs && !RunQuietRedist(msi + L"vcredist_x64_10.exe", nullptr)) return Stop(L"vcredist_x64_10.exe");
    if (!RunMsiPackage(msi + (WOW64 == 0 ? L"msxml6.msi" : L"msxml6_x64.msi"), nullptr)) return Stop(L"the XML parser package");
    if (MaintenanceChoice == 1 || MaintenanceChoice == 2) RunSideComponentInstaller(s);
    if (!RunPassivePackage(files + L"tolv_global.exe", nullptr)) return Stop(L"tolv_global.exe");
    if (!RunPassivePackage(files + L"tolv_local.exe", nullptr)) return Stop(L"tolv_local.exe");
    std::wstring failedItem;
    if (!InstallSelectedComponents(s, nullptr, failedItem)) return Stop(failedItem.c_str());
    if (!RunPassivePackage(files + L"tolv_help.exe", nullptr)) return Stop(L"tolv_help.exe");
    if (!RunPassivePackage(files + L"tolv_encryption.exe", nullptr)) return Stop(L"tolv_encryption.exe");
    if (MaintenanceChoice == 0) RunSideComponentInstaller(s);
    CopySetupFiles(s);
    if (!InstallShellExtension()) return Stop(L"registering dwgthumb.dll");
    // The automation server is registered only for the settings the product ships with it.
    if ((NUM == 1 || NUM == 44) && !RunHiddenCommand(TargetDir + L"\\tolv.exe", L" -Regserver -nologo"))
        return Stop(L"registering tolv.exe");
    if (!RunWithProductProperties(files + (WOW64 ? L"WriteRegister_x64.exe" : L"WriteRegister.exe"), nullptr))
        return Stop(L"the settings tool");
    DeleteFileW((TargetDir + L"\\uninst.exe").c_str());
    DiagnosticLog::Write(L"quiet install finished");
    return 1;
}

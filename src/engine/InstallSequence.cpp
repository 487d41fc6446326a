#include "engine/InstallSequence.h"

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/ChildExitCodes.h"
#include "engine/DestinationRecord.h"
#include "engine/InstallationDigests.h"
#include "engine/InstallationManifest.h"
#include "engine/InstallLog.h"
#include "engine/MsiRunner.h"
#include "engine/ProcessRunners.h"
#include "engine/UninstallRegistration.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/StringTools.h"

namespace {
// Whether uninst.exe was in the destination before this run's first program: only one that a
// program of the installation wrote is the installation's to delete.
std::wstring UninstExePath() { return TargetDir + L"\\uninst.exe"; }

class StepRunner {
public:
    StepRunner(const InstallRequest& request, const InstallMachine& machine, InstallSink& sink)
        : request_(request), machine_(machine), sink_(sink) {}

    // Runs one step and reports it; false when it was fatal and failed.
    bool Run(const InstallStep& step) {
        if (step.beginsProgress) sink_.StepBegun(step);
        failedName_ = step.name;
        reason_ = step.name;
        if (Carry(step)) return true;
        if (step.fatal) {
            sink_.Failed(step, failedName_, reason_);
            return false;
        }
        return true;
    }

private:
    bool Carry(const InstallStep& step) {
        switch (step.action) {
        case StepAction::WriteSetupKey: WriteSetupKey(step); return true;
        case StepAction::RecordDestination: return RecordDestination();
        case StepAction::RunQuietRedist:
        case StepAction::RunPassivePackage:
        case StepAction::RunSideComponent:
        case StepAction::RunHiddenCommand:
        case StepAction::RunSettingsTool: return RunProgram(step);
        case StepAction::RunMsiPackage: return RunPackage(step);
        case StepAction::CopySetupFiles: return CopyFiles();
        case StepAction::RecordComponentChoice: RecordComponentChoice(); return true;
        case StepAction::WriteManifest: return Because(InstallationManifest::Write(), L"writing install.manifest");
        case StepAction::InstallShellExtension: return Because(InstallShellExtension(), L"registering dwgthumb.dll");
        case StepAction::CheckInstallLog: return Because(!InstallLogEntryLost, L"writing install.log");
        case StepAction::RegisterUninstallEntry: RegisterUninstallEntry(step); return true;
        case StepAction::StoreInstallLogDigest:
            return Because(InstallationDigests::StoreInstallLog(), L"keeping the digest of install.log");
        case StepAction::DeleteUninstExe: DeleteUninstExe(step); return true;
        }
        return false;
    }

    bool Because(bool ok, const wchar_t* reason) {
        if (!ok) reason_ = reason;
        return ok;
    }

    // Told, not fatal: the sub-installers then find no destination of this run in the key.
    void WriteSetupKey(const InstallStep& step) {
        if (!CGlobalUtils::WriteSetupRegistryKey(request_)) sink_.Warning(step, L"the setup registry key cannot be written");
    }

    bool RecordDestination() {
        InstallLogEntryLost = false;
        uninstExeWasThere_ = FileAttributes::Exists(UninstExePath());
        if (uninstExeWasThere_)
            DiagnosticLog::Write(LogQuote(UninstExePath()) + L" was there before the installation: it is kept");
        if (!DestinationRecord::RecordAndCreateDestination()) return Because(false, L"making the destination folder");
        return Because(InstallationDigests::SecureRecord(), L"checking install.record");
    }

    // The runners' own progress messages go to no window: the sink tells the page.
    int Start(const InstallStep& step, ChildExit* child) {
        switch (step.action) {
        case StepAction::RunQuietRedist: return RunQuietRedist(step.program, nullptr, child);
        case StepAction::RunPassivePackage: return RunPassivePackage(step.program, nullptr, child);
        case StepAction::RunSideComponent: return RunPackageWithArgs(nullptr, step.program, step.arguments, child);
        case StepAction::RunHiddenCommand: return RunHiddenCommand(step.program, step.arguments, child);
        case StepAction::RunSettingsTool: return RunWithProductProperties(request_, step.program, child);
        default: return 0;
        }
    }

    bool RunProgram(const InstallStep& step) {
        if (step.action == StepAction::RunHiddenCommand) reason_ = L"registering " + step.name;
        ChildExit child;
        if (!Start(step, &child)) {
            if (child.missing) sink_.ProgramMissing(step);
            return false;
        }
        if (step.endsProgress) sink_.StepDone(step);
        if (!child.ran) return true;  // a program that is not there is skipped where that is allowed
        if (AsksForRestart(child.exitCode)) sink_.RestartAsked(step, child.exitCode);
        if (IsSuccessExitCode(child.exitCode, step.rule)) return true;
        if (step.judgesExitCode) {
            DiagnosticLog::Write(step.name + L" ended with error code " + DecimalText(child.exitCode) +
                                 L": the installation fails");
            return false;
        }
        // The arguments tell the product's commands apart (-Regserver, -UnRegserver).
        const std::wstring name = step.action == StepAction::RunHiddenCommand ? step.name + step.arguments : step.name;
        NoteChildWarning(name, child.exitCode);
        sink_.Warning(step, name + L" ended with error code " + DecimalText(child.exitCode));
        return true;
    }

    bool RunPackage(const InstallStep& step) {
        if (step.fatal) reason_ = L"the XML parser package";
        const bool installed = RunMsiPackage(step.program, nullptr) != 0;
        const UINT result = LastPackageResult();
        if (installed && AsksForRestart(result)) sink_.RestartAsked(step, result);
        if (installed) {
            if (step.endsProgress) sink_.StepDone(step);
            return true;
        }
        if (LastPackageFailureIsTold()) sink_.PackageFailed(step);
        if (step.warnsOnFailure) {
            // Reported by the runner and never fatal, but the run's last log line names it.
            NoteChildWarning(step.name, result);
            sink_.Warning(step, step.name + L": Windows Installer result " + DecimalText(result));
        }
        return false;
    }

    bool CopyFiles() {
        // A sub-installer may have taken the destination away; the copies below then say so.
        if (!CGlobalUtils::PathExists(TargetDir)) DiagnosticLog::Write(L"the destination folder is gone");
        std::wstring failedFile;
        if (CopySetupFiles(machine_.setupFolder, &failedFile)) return true;
        failedName_ = failedFile;
        reason_ = L"copying " + failedFile;
        return false;
    }

    void RecordComponentChoice() {
        const std::wstring installedIni = TargetDir + L"\\Setup.ini";
        if (!FileAttributes::Exists(installedIni)) return;
        for (size_t i = 0; i < request_.components.size(); ++i) {
            std::wstring section = L"sub" + DecimalText(i + 1);
            WritePrivateProfileStringW(section.c_str(), L"check", DecimalText(request_.components[i].check).c_str(),
                                       installedIni.c_str());
        }
        if (request_.maintenanceChoice != kMaintenanceFreshInstall)
            WritePrivateProfileStringW(L"SETUP", L"CLASSIC", request_.classicWorkspace ? L"1" : L"0", installedIni.c_str());
    }

    // Deployment and inventory tools find the product only by its entry, so a quiet install
    // registers it as the wizard does; shortcuts stay a person's choice there.
    // Told, not fatal: the product is installed, only the system does not list it.
    void RegisterUninstallEntry(const InstallStep& step) {
        const bool registered = request_.quiet ? CGlobalUtils::RegisterUninstallEntry(request_.shortcuts)
                                               : CGlobalUtils::WriteUninstallInfo();
        if (!registered) sink_.Warning(step, L"the uninstall entry can be neither opened nor created");
    }

    void DeleteUninstExe(const InstallStep& step) {
        if (!uninstExeWasThere_) DeleteFileW(UninstExePath().c_str());
        if (step.endsProgress) sink_.StepDone(step);
    }

    const InstallRequest& request_;
    const InstallMachine& machine_;
    InstallSink& sink_;
    std::wstring failedName_;
    std::wstring reason_;
    bool uninstExeWasThere_ = false;
};
}  // namespace

bool RunInstallSteps(const std::vector<InstallStep>& steps, const InstallRequest& request, const InstallMachine& machine,
                     InstallSink& sink) {
    StepRunner runner(request, machine, sink);
    for (const InstallStep& step : steps)
        if (!runner.Run(step)) return false;
    return true;
}

bool CopySetupFiles(const std::wstring& setupFolder, std::wstring* failedFile) {
    for (const InstallPlan::SetupFile& copy : InstallPlan::kSetupFiles) {
        std::wstring from = setupFolder + L"\\" + copy.source;
        std::wstring to = TargetDir + L"\\" + copy.destination;
        // A same-named file of the destination's own is kept beside the copy, not overwritten.
        if (!InstallationManifest::KeepSameNamedFile(copy.destination) || !CopyFileW(from.c_str(), to.c_str(), FALSE)) {
            DiagnosticLog::Write(L"copy " + LogQuote(from) + L" to " + LogQuote(to) + L" failed, error " +
                                 DecimalText(GetLastError()));
            if (failedFile) *failedFile = copy.destination;
            return false;
        }
    }
    return true;
}

bool InstallShellExtension() {
    wchar_t commonFiles[MAX_PATH] = L"";
    if (!CGlobalUtils::GetCommonFilesFolder(commonFiles)) {
        DiagnosticLog::Write(L"shell extension: the common files folder is unknown");
        return false;
    }
    const std::wstring folder = std::wstring(commonFiles) + L"\\" + COMPANYNAME + L"\\";
    CGlobalUtils::CreateDirectoryTree(folder);
    const std::wstring source = TargetDir + L"\\dwgthumb.dll";
    // A product without the extension installs without it, as the registration's rule for a
    // missing file says; a copy left by an earlier installation is not registered instead.
    if (!CGlobalUtils::PathExists(source)) {
        DiagnosticLog::Write(L"shell extension: not present, not registered: " + LogQuote(source));
        return true;
    }
    if (!CopyFileW(source.c_str(), (folder + L"dwgthumb.dll").c_str(), FALSE)) {
        DiagnosticLog::WriteError(L"shell extension: copy to " + LogQuote(folder) + L" failed", GetLastError());
        return false;
    }
    return RegisterServerDll(folder + L"dwgthumb.dll") != 0;
}

void RunInstallSequence(const InstallRequest& request, const InstallMachine& machine, InstallSink& sink) {
    sink.Started();
    DiagnosticLog::Write(L"install sequence: setup folder " + LogQuote(machine.setupFolder) + L", destination " +
                         LogQuote(request.destination) + L", maintenance choice " + DecimalText(request.maintenanceChoice));
    const std::vector<InstallStep> steps = InstallPlan::Build(request, machine);
    if (!RunInstallSteps(steps, request, machine, sink)) {
        sink.Finished(false);
        return;
    }
    if (!steps.empty()) DiagnosticLog::Write(L"install sequence finished");
    sink.Finished(true);
}

#include "app/QuietInstallLog.h"

#include "engine/MsiRunner.h"
#include "framework/DiagnosticLog.h"
#include "pages/InstallFailureBoxes.h"

void QuietInstallLog::Started() {}

void QuietInstallLog::StepBegun(const InstallStep&) {}

void QuietInstallLog::StepDone(const InstallStep&) {}

void QuietInstallLog::ProgramMissing(const InstallStep& step) { ShowMissingProgram(step.program); }

void QuietInstallLog::PackageFailed(const InstallStep& step) { ShowPackageFailure(PackagePathAsTold(step.program)); }

// A child's error code and its restart request have their log lines already (ChildExitCodes).
void QuietInstallLog::Warning(const InstallStep& step, const std::wstring&) {
    if (step.warnsWithRegistryBox) ShowRegistryFailure(nullptr);
}

void QuietInstallLog::RestartAsked(const InstallStep&, DWORD) {}

void QuietInstallLog::Failed(const InstallStep&, const std::wstring&, const std::wstring& reason) {
    DiagnosticLog::Write(L"quiet install stopped: " + reason + L" failed; rolling back");
}

void QuietInstallLog::Finished(bool succeeded) {
    if (succeeded) DiagnosticLog::Write(L"quiet install finished");
}

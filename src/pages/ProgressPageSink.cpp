#include "pages/ProgressPageSink.h"

#include "engine/MsiRunner.h"
#include "engine/ProgressMessages.h"
#include "framework/DiagnosticLog.h"
#include "pages/InstallFailureBoxes.h"

void CProgressPageSink::Started() { PostProgress(page_, WM_INSTALL_BEGIN); }

void CProgressPageSink::StepBegun(const InstallStep&) { PostProgress(page_, WM_INSTALL_STEP_BEGIN); }

void CProgressPageSink::StepDone(const InstallStep&) { PostProgress(page_, WM_INSTALL_STEP_DONE); }

void CProgressPageSink::ProgramMissing(const InstallStep& step) { ShowMissingProgram(step.program); }

void CProgressPageSink::PackageFailed(const InstallStep& step) { ShowPackageFailure(PackagePathAsTold(step.program)); }

// What there was to tell is told (a missing program, a failed package); the bar goes on. A
// registry key that could not be made is told here, with no owner, as before.
void CProgressPageSink::Warning(const InstallStep& step, const std::wstring&) {
    if (step.warnsWithRegistryBox) ShowRegistryFailure(nullptr);
}

// The chain ends the run with 3010 when a step asked for a restart.
void CProgressPageSink::RestartAsked(const InstallStep&, DWORD) {}

// One box, then the page learns that the installation failed.
void CProgressPageSink::Failed(const InstallStep& step, const std::wstring& failedName, const std::wstring&) {
    DiagnosticLog::Write(L"installation failed at " + failedName);
    if (step.box == FailureBox::Install)
        ShowInstallFailure(failedName);
    else
        ShowRegisterFailure(failedName);
}

void CProgressPageSink::Finished(bool succeeded) { PostProgress(page_, succeeded ? WM_INSTALL_DONE : WM_INSTALL_FAILED); }

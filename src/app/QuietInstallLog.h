#pragma once
// The quiet install's view of an installation: nobody watches, so what the steps report goes to
// the diagnostic log. A box the wizard would show for a step that only warns is shown as quiet
// mode shows every box: written to the log and taken with its default answer.
#include "engine/InstallSink.h"

class QuietInstallLog : public InstallSink {
public:
    void Started() override;
    void StepBegun(const InstallStep& step) override;
    void StepDone(const InstallStep& step) override;
    void ProgramMissing(const InstallStep& step) override;
    void PackageFailed(const InstallStep& step) override;
    void Warning(const InstallStep& step, const std::wstring& reason) override;
    void RestartAsked(const InstallStep& step, DWORD exitCode) override;
    void Failed(const InstallStep& step, const std::wstring& failedName, const std::wstring& reason) override;
    void Finished(bool succeeded) override;
};

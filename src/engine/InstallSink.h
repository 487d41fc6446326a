#pragma once
// Where the steps of an installation report what happens to them. The wizard's progress page
// turns the reports into its progress messages and the failure boxes; the quiet install into
// lines of the diagnostic log. Nothing that carries out the plan shows a box of its own.
#include "engine/InstallPlan.h"

#include <windows.h>

#include <string>

class InstallSink {
public:
    virtual ~InstallSink() = default;

    // The installation has begun; it ends with exactly one Finished.
    virtual void Started() = 0;
    // A step whose progress the page counts has begun, or has run.
    virtual void StepBegun(const InstallStep& step) = 0;
    virtual void StepDone(const InstallStep& step) = 0;
    // The step's program is not on the medium ("File :'%s' does not exist!"); a Warning or a
    // Failed follows as the step's rule says.
    virtual void ProgramMissing(const InstallStep& step) = 0;
    // The step's package failed in a way the user is told of ("<path>Msi Install Failed!").
    virtual void PackageFailed(const InstallStep& step) = 0;
    // A step failed where failing is allowed; the installation goes on.
    virtual void Warning(const InstallStep& step, const std::wstring& reason) = 0;
    // A step's child asked for a restart (3010 or 1641); the setup itself never restarts.
    virtual void RestartAsked(const InstallStep& step, DWORD exitCode) = 0;
    // A fatal step failed; nothing after it runs. failedName is what the failure box names
    // (the step's name, or the file that could not be copied); reason says it in words.
    virtual void Failed(const InstallStep& step, const std::wstring& failedName, const std::wstring& reason) = 0;
    virtual void Finished(bool succeeded) = 0;
};

#pragma once
// Carries out an installation plan step by step, reporting to a sink: the wizard's worker and
// the quiet install both run their plans through here.
#include "engine/InstallPlan.h"
#include "engine/InstallSink.h"

#include <string>
#include <vector>

// The wizard's installation of the request on the machine. Started first, Finished last; a
// fatal failure is reported once, then Finished(false).
void RunInstallSequence(const InstallRequest& request, const InstallMachine& machine, InstallSink& sink);

// The steps in order; false at the first fatal step that failed (reported to the sink).
bool RunInstallSteps(const std::vector<InstallStep>& steps, const InstallRequest& request, const InstallMachine& machine,
                     InstallSink& sink);

// Setup.exe, IntallerRes.dll, TUninstall.exe (as TargetDir\TUninstall) and Setup.ini. False at
// the first copy that fails (a full drive, say), whose destination file name goes to
// failedFile when one is given: an installation without them cannot be removed.
bool CopySetupFiles(const std::wstring& setupFolder, std::wstring* failedFile = nullptr);
// Copies dwgthumb.dll to the common files folder and registers it. False when the folder is
// unknown, the copy fails or the registration fails; true when the product has no dwgthumb.dll.
bool InstallShellExtension();
